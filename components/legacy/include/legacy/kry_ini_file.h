// The ini files of the older data model: sections of "key=value" lines, names
// matched without regard to case, values kept exactly as written (no list
// splitting at commas, no escaping of keys). Held in memory; read from and
// written to a file as a whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace reefdesk {

class TKryIniFile {
 public:
  TKryIniFile() = default;

  // Reads ini text: "[section]" lines open a section, "key=value" lines fill
  // it (blanks around key and value dropped); other lines are ignored.
  static TKryIniFile FromText(const std::string& text);
  std::string ToText() const;
  // The whole file; false when it cannot be read (the object stays empty).
  bool LoadFromFile(const std::string& path);
  // Replaces the file only once the new text is completely written.
  bool SaveToFile(const std::string& path) const;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // A decimal integer, or hexadecimal after "$" or "0x"; the default when the
  // key is missing or its value is not such a 32-bit integer.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  void WriteInteger(const std::string& section, const std::string& key, int value);
  bool ValueExists(const std::string& section, const std::string& key) const;
  void DeleteKey(const std::string& section, const std::string& key);

 private:
  struct TEntry {
    std::string Key;
    std::string Value;
  };
  struct TSection {
    std::string Name;
    std::vector<TEntry> Entries;
  };

  const TEntry* Find(const std::string& section, const std::string& key) const;
  TSection& SectionFor(const std::string& section);

  std::vector<TSection> FSections;
};

// The numbers of a one-text value: upper- or lower-case hexadecimal tokens of
// at most 32 bits, separated by single blanks; none when any token is not one.
std::optional<std::vector<int>> ParseHexTokens(const std::string& text);

// Numbers as one text: "%X" each (32-bit two's complement), single blanks.
std::string FormatHexTokens(const std::vector<int>& values);

}  // namespace reefdesk
