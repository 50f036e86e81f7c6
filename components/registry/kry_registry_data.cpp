/*
 * Holds string and integer settings in two lists and carries them to and from an INI file. The
 * lists come first: SetStringList fills them with defaults, and LoadData then looks up just the
 * listed names, putting the stored value or the missing-value default in their place. Integers are
 * kept as decimal text and parsed when needed. The key name has to be set before loading or
 * saving, since the file path is worked out from it on each call.
 */
#include "registry/kry_registry_data.h"

#include <QFileInfo>
#include <QSettings>
#include <optional>

#include "registry/registry_key_path.h"

namespace {

// Overflow counts as no number too: "2147483648" gives none, as does an empty text.
std::optional<int> parseDecimal(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Trims blanks and control characters from both ends.
QString trimmedLine(const QString& line) {
  // Only the ends of the whole line are trimmed: " a = 1 " becomes "a = 1", so the name keeps its
  // blank before the "=".
  qsizetype begin = 0;
  qsizetype end = line.size();
  while (begin < end && line[begin] <= u' ') ++begin;
  while (end > begin && line[end - 1] <= u' ') --end;
  return line.mid(begin, end - begin);
}

// Drops the lines without "=" and trims the others, from the last line to
// the first.
void cleanLines(QStringList& lines) {
  // Running backwards keeps the indexes still to be visited valid when removeAt shifts the later
  // lines.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    if (lines[i].contains(u'='))
      lines[i] = trimmedLine(lines[i]);
    else
      lines.removeAt(i);
  }
}

// The stored names that equal name without regard to case, the one spelled
// exactly like it first.
QStringList storedNamesFor(const QSettings& settings, const QString& name) {
  QStringList matches;
  for (const QString& key : settings.childKeys()) {
    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (key == name)
      matches.prepend(key);
    else
      matches.append(key);
  }
  return matches;
}

std::optional<QVariant> storedValue(const QSettings& settings, const QString& name) {
  const QStringList names = storedNamesFor(settings, name);
  if (names.isEmpty()) return std::nullopt;
  // With "Port" and "port" both stored, asking for "port" reads "port"; without an exact match the
  // first one found counts.
  return settings.value(names.first());
}

// A stored string value. The INI form also holds lists and tagged values,
// which are of the wrong kind here.
std::optional<QString> asString(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

// A stored 32-bit integer value: decimal text as read from the file, or a
// number as this process wrote it.
std::optional<int> asInteger(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return parseDecimal(value.toString());
  if (value.typeId() == QMetaType::Int) return value.toInt();
  return std::nullopt;
}

// Writes value under name, dropping other spellings of the name: registry
// names are one name whatever their case.
void store(QSettings& settings, const QString& name, const QVariant& value) {
  // Walks a separate list of names, so removing keys does not disturb the loop.
  for (const QString& other : storedNamesFor(settings, name)) {
    if (other != name) settings.remove(other);
  }
  settings.setValue(name, value);
}

}  // namespace

// The result of this save is lost; a caller that must know whether it worked calls SaveData first.
TKryRegistryData::~TKryRegistryData() { SaveData(); }

QString TKryRegistryData::SettingsFilePath() const { return iniPathForRegistryKey(keyName_); }

void TKryRegistryData::SetStringDataList(const QStringList& lines) {
  // A copy, because SetStringList cleans the list it is given.
  QStringList source = lines;
  SetStringList(kStringList, source);
}

void TKryRegistryData::SetIntegerDataList(const QStringList& lines) {
  QStringList source = lines;
  SetStringList(kIntegerList, source);
}

void TKryRegistryData::SetStringList(int index, QStringList& source) {
  // Comes before the index is looked at, so source is cleaned even when no list takes it.
  cleanLines(source);
  if (index == kStringList) {
    strings_ = NameValueList::fromLines(source);
  } else if (index == kIntegerList) {
    NameValueList list = NameValueList::fromLines(source);
    const auto entries = list.entries();  // a copy: set() changes the list
    for (const auto& [name, value] : entries) {
      if (!parseDecimal(value)) list.set(name, QStringLiteral("0"));
    }
    integers_ = std::move(list);
  }
}

int TKryRegistryData::GetCount(int which) const {
  if (which == kStringList) return strings_.count();
  if (which == kIntegerList) return integers_.count();
  return 0;
}

bool TKryRegistryData::LoadData() {
  const QString path = SettingsFilePath();
  if (path.isEmpty()) return false;
  const QSettings settings(path, QSettings::IniFormat);
  // An absent file is no error to QSettings: every listed name then counts as missing and raises
  // its event.
  if (settings.status() != QSettings::NoError) return false;

  bool everyValueRead = true;
  // Handlers called in these loops receive this object and may change its lists too; lines they
  // add are not visited in this run.
  const auto stringDefaults = strings_.entries();  // copies: set() changes the lists
  const auto integerDefaults = integers_.entries();
  for (const auto& [name, defaultValue] : stringDefaults) {
    const auto stored = storedValue(settings, name);
    const auto text = stored ? asString(*stored) : std::nullopt;
    if (text) {
      strings_.set(name, *text);
    } else {
      strings_.set(name, DoMissingStringValue(name));
      everyValueRead = false;
    }
  }
  for (const auto& [name, defaultValue] : integerDefaults) {
    const auto stored = storedValue(settings, name);
    const auto number = stored ? asInteger(*stored) : std::nullopt;
    if (number) {
      // Writing the parsed number back gives it one form: a stored "007" becomes "7".
      integers_.set(name, QString::number(*number));
    } else {
      integers_.set(name, QString::number(DoMissingIntegerValue(name)));
      everyValueRead = false;
    }
  }
  return everyValueRead;
}

bool TKryRegistryData::SaveData() {
  const QString path = SettingsFilePath();
  if (path.isEmpty()) return false;
  QSettings settings(path, QSettings::IniFormat);
  bool everyValueWritten = true;
  // The file has one set of names for both kinds, so a name in both lists ends up with its
  // integer, which is written last.
  for (const auto& [name, value] : strings_.entries()) store(settings, name, value);
  for (const auto& [name, value] : integers_.entries()) {
    // A line that is no number is skipped and makes the result false, but the remaining lines are
    // still written.
    const auto number = parseDecimal(value);
    if (number)
      store(settings, name, *number);
    else
      everyValueWritten = false;
  }
  // Must precede the status check, as a failure to write the file shows only once sync has run.
  settings.sync();
  return everyValueWritten && settings.status() == QSettings::NoError;
}

QString TKryRegistryData::GetStringData(const QString& name) const {
  return strings_.value(name).value_or(QString());
}

void TKryRegistryData::SetStringData(const QString& name, const QString& value) {
  strings_.set(name, value);
}

int TKryRegistryData::GetIntData(const QString& name) const {
  const auto text = integers_.value(name);
  return text ? parseDecimal(*text).value_or(0) : 0;
}

void TKryRegistryData::SetIntData(const QString& name, int value) {
  integers_.set(name, QString::number(value));
}

void TKryRegistryData::DeleteStringValue(const QString& name, bool fromRegistry) {
  // Off the list, the name is no longer loaded or saved, so without fromRegistry its stored value
  // simply stays in the file.
  strings_.remove(name);
  if (fromRegistry) DeleteStoredValue(name);
}

void TKryRegistryData::DeleteIntegerValue(const QString& name, bool fromRegistry) {
  integers_.remove(name);
  if (fromRegistry) DeleteStoredValue(name);
}

void TKryRegistryData::DeleteStoredValue(const QString& name) const {
  const QString path = SettingsFilePath();
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  QSettings settings(path, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return;
  // Every spelling goes; one left behind would be found again by storedNamesFor.
  for (const QString& stored : storedNamesFor(settings, name)) settings.remove(stored);
  settings.sync();
}

QString TKryRegistryData::DoMissingStringValue(const QString& name) {
  // The list's present value is the default offered. The handler's answer is only returned here;
  // LoadData is what puts it into the list.
  QString defaultValue = GetStringData(name);
  if (OnMissingStringValue) OnMissingStringValue(*this, name, defaultValue);
  return defaultValue;
}

int TKryRegistryData::DoMissingIntegerValue(const QString& name) {
  int defaultValue = GetIntData(name);
  if (OnMissingIntegerValue) OnMissingIntegerValue(*this, name, defaultValue);
  return defaultValue;
}
