// The program's PC-side settings: named string values and named integer
// values, each list with its defaults, read from the settings file of one
// registry key by LoadData and written back only by SaveData, which the
// destructor runs. The getters and setters work on the lists alone.
//
// Unlike the registry component this stands in for, an empty string value is
// kept (a cleared proxy host stays cleared), and a stored value of the wrong
// kind takes its default instead of stopping the program.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "registry/name_value_list.h"

class TKryRegistryData {
 public:
  // Told of a listed value that LoadData could not read; may change the
  // default the value keeps, which it receives.
  using MissingStringHandler = std::function<void(TKryRegistryData& sender,
                                                  const QString& valueName, QString& defaultValue)>;
  using MissingIntegerHandler =
      std::function<void(TKryRegistryData& sender, const QString& valueName, int& defaultValue)>;

  // Which list GetCount and SetStringList mean.
  static constexpr int kStringList = 1;
  static constexpr int kIntegerList = 2;

  TKryRegistryData() = default;
  ~TKryRegistryData();
  TKryRegistryData(const TKryRegistryData&) = delete;
  TKryRegistryData& operator=(const TKryRegistryData&) = delete;

  // The registry key, such as "Software\SolVanta\Reefdesk"; see
  // iniPathForRegistryKey() for the file it names.
  const QString& KeyName() const { return keyName_; }
  void SetKeyName(const QString& keyName) { keyName_ = keyName; }
  // The settings file of the key; empty when the key names none.
  QString SettingsFilePath() const;

  // The settings with their defaults, one "name=value" line each. Lines
  // without "=" are dropped and each line is trimmed; an integer line whose
  // value is not a decimal number gets the value 0.
  void SetStringDataList(const QStringList& lines);
  void SetIntegerDataList(const QStringList& lines);
  // The setter of both lists, told apart by index (kStringList or
  // kIntegerList; any other index changes no list). source itself is
  // cleaned as the list is.
  void SetStringList(int index, QStringList& source);
  // The number of lines of a list (kStringList or kIntegerList); 0 for any
  // other index.
  int GetCount(int which) const;
  QStringList StringDataList() const { return strings_.lines(); }
  QStringList IntegerDataList() const { return integers_.lines(); }

  // Reads every listed name from the settings file, names compared without
  // regard to case. A name that is missing or holds a value of the wrong kind
  // takes the default that its missing-value event gives (the list's value
  // unless a handler changes it). True when every listed value was read;
  // false as well for an empty or unusable key or an unreadable file, which
  // keep every default without an event. Writes nothing.
  bool LoadData();
  // Writes every line of both lists. True when every line was written.
  bool SaveData();

  // The value of name; empty when absent.
  QString GetStringData(const QString& name) const;
  // Replaces the value of name, or appends a line; an empty value is kept.
  void SetStringData(const QString& name, const QString& value);
  // The value of name; 0 when absent or not a number.
  int GetIntData(const QString& name) const;
  void SetIntData(const QString& name, int value);

  // Remove name's line from its list and, with fromRegistry, its value from
  // the settings file when that file exists (it is never created here).
  void DeleteStringValue(const QString& name, bool fromRegistry);
  void DeleteIntegerValue(const QString& name, bool fromRegistry);

  MissingStringHandler OnMissingStringValue;
  MissingIntegerHandler OnMissingIntegerValue;
  // The default of a value LoadData could not read, through the events.
  QString DoMissingStringValue(const QString& name);
  int DoMissingIntegerValue(const QString& name);

 private:
  void DeleteStoredValue(const QString& name) const;

  QString keyName_;
  NameValueList strings_;
  NameValueList integers_;
};
