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

#include "registry/name_value_list.h"

class TKryRegistryData {
 public:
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
  QStringList StringDataList() const { return strings_.lines(); }
  QStringList IntegerDataList() const { return integers_.lines(); }

  // Reads every listed name from the settings file, names compared without
  // regard to case. A name that is missing or holds a value of the wrong kind
  // keeps its default. True when every listed value was read; false as well
  // for an empty or unusable key or an unreadable file, which keep every
  // default. Writes nothing.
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

 private:
  QString keyName_;
  NameValueList strings_;
  NameValueList integers_;
};
