/*
 * Holds an ini file in memory as sections of key and value texts in their order of appearance, and
 * converts integers and lists of hexadecimal tokens. Section and key names match regardless of
 * case, and reads, writes and existence checks share the lookup in Find. Changes reach the disk
 * through SaveToFile alone. FromText keeps nothing but sections and their entries, so comment
 * lines without an equals sign are gone after a load and save.
 */
#include "legacy/kry_ini_file.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace reefdesk {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  // Comparing with both end iterators makes names of different length unequal; unsigned characters
  // are needed because tolower is undefined for negative values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has no first character to keep, and substr would throw on npos.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Digits of one base, all of them, into a 64-bit value within `limit`.
std::optional<std::uint64_t> ParseDigits(std::string_view digits, int base, std::uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // from_chars stops at the first foreign character, so "12x" is refused by the end test; the
  // error covers a missing digit and a 64-bit overflow.
  if (error != std::errc() || end != digits.data() + digits.size() || value > limit)
    return std::nullopt;
  return value;
}

std::optional<int> ParseInteger(const std::string& text) {
  std::string_view view(text);
  bool negative = false;
  if (!view.empty() && (view.front() == '-' || view.front() == '+')) {
    // The sign is taken off before the base prefix, so "-$10" gives -16. A second sign fails in
    // ParseDigits, which accepts digits alone.
    negative = view.front() == '-';
    view.remove_prefix(1);
  }
  int base = 10;
  if (view.starts_with("$")) {
    view.remove_prefix(1);
    base = 16;
  } else if (view.starts_with("0x") || view.starts_with("0X")) {
    view.remove_prefix(2);
    base = 16;
  }
  // Hexadecimal may spell any 32-bit pattern; decimal stays within int.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  const std::optional<std::uint64_t> magnitude = ParseDigits(view, base, limit);
  if (!magnitude) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(*magnitude);
  // Negating as unsigned avoids overflow at the lowest int: 0 - 0x80000000 is again 0x80000000,
  // which converts to -2147483648. In the same way "$FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

TKryIniFile TKryIniFile::FromText(const std::string& text) {
  TKryIniFile ini;
  TSection* current = nullptr;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string trimmed = Trimmed(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      // SectionFor may add a section and move the others, so the pointer is taken anew here;
      // nothing else in the loop adds one. A repeated header continues the earlier section.
      current = &ini.SectionFor(Trimmed(trimmed.substr(1, trimmed.size() - 2)));
      continue;
    }
    // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
    const auto equals = trimmed.find('=');
    if (current == nullptr || equals == std::string::npos || equals == 0) continue;
    const std::string key = Trimmed(trimmed.substr(0, equals));
    // The first of duplicate keys wins; later ones are ignored.
    if (ini.Find(current->Name, key) == nullptr)
      current->Entries.push_back({key, Trimmed(trimmed.substr(equals + 1))});
  }
  return ini;
}

std::string TKryIniFile::ToText() const {
  std::string text;
  for (const TSection& section : FSections) {
    text += "[" + section.Name + "]\n";
    for (const TEntry& entry : section.Entries) text += entry.Key + "=" + entry.Value + "\n";
    text += "\n";
  }
  return text;
}

bool TKryIniFile::LoadFromFile(const std::string& path) {
  // Cleared before the file is opened, so a failed load leaves no entries of an earlier one.
  FSections.clear();
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  *this = FromText(file.readAll().toStdString());
  return true;
}

bool TKryIniFile::SaveToFile(const std::string& path) const {
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failure before
  // that leaves the old file intact.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = ToText();
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return false;
  return file.commit();
}

const TKryIniFile::TEntry* TKryIniFile::Find(const std::string& section,
                                             const std::string& key) const {
  for (const TSection& candidate : FSections) {
    if (!SameName(candidate.Name, section)) continue;
    for (const TEntry& entry : candidate.Entries)
      if (SameName(entry.Key, key)) return &entry;
  }
  return nullptr;
}

TKryIniFile::TSection& TKryIniFile::SectionFor(const std::string& section) {
  for (TSection& candidate : FSections)
    if (SameName(candidate.Name, section)) return candidate;
  FSections.push_back({section, {}});
  return FSections.back();
}

std::string TKryIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const TEntry* entry = Find(section, key);
  return entry != nullptr ? entry->Value : defaultValue;
}

void TKryIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  // The cast is sound because this method is not const and the entry belongs to this object. An
  // existing entry keeps its place and the spelling of its key.
  if (auto* entry = const_cast<TEntry*>(Find(section, key))) {
    entry->Value = value;
    return;
  }
  SectionFor(section).Entries.push_back({key, value});
}

// Text that is no number gives the default just as a missing key does; the restore methods rely on
// this to recognise unusable values.
int TKryIniFile::ReadInteger(const std::string& section, const std::string& key,
                             int defaultValue) const {
  const TEntry* entry = Find(section, key);
  if (entry == nullptr) return defaultValue;
  return ParseInteger(entry->Value).value_or(defaultValue);
}

void TKryIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool TKryIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return Find(section, key) != nullptr;
}

void TKryIniFile::DeleteKey(const std::string& section, const std::string& key) {
  for (TSection& candidate : FSections) {
    if (!SameName(candidate.Name, section)) continue;
    std::erase_if(candidate.Entries, [&](const TEntry& entry) { return SameName(entry.Key, key); });
  }
}

// Tokens are separated by exactly one blank. An empty text, a blank at either end or two in a row
// give an empty token, which makes the whole text invalid. "F0 FFFFFFFF" gives 240 and -1.
std::optional<std::vector<int>> ParseHexTokens(const std::string& text) {
  std::vector<int> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = text.find(' ', start);
    // For the last token the count is npos, which takes the rest of the text.
    const std::string_view token =
        std::string_view(text).substr(start, blank == std::string::npos ? blank : blank - start);
    const std::optional<std::uint64_t> value = ParseDigits(token, 16, 0xFFFFFFFFu);
    if (!value) return std::nullopt;
    values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(*value)));
    if (blank == std::string::npos) return values;
    start = blank + 1;
  }
}

std::string FormatHexTokens(const std::vector<int>& values) {
  std::string text;
  // A 32-bit value has at most eight hexadecimal digits, so to_chars cannot run out of room.
  char digits[9];
  for (const int value : values) {
    if (!text.empty()) text += ' ';
    const auto result =
        std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value), 16);
    std::string token(digits, result.ptr);
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    text += token;
  }
  return text;
}

}  // namespace reefdesk
