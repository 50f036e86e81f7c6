// The update files in the firmware folder: their names carry the kind (a
// pattern) and the version (digits after the first "#"), and the newest file
// of a kind is the one an update uses.
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

namespace reefdesk {

// The file-name patterns of the update files: "?" one character, "*" any
// run, "#" itself; letters match in either case.
namespace patterns {
inline constexpr const char* kController = "UpdateController#??????_L??.dll";
inline constexpr const char* kControllerKtr020 = "UpdateKTR020#??????_L??.dll";
inline constexpr const char* kControllerKtr025 = "UpdateKTR025#??????_L??.dll";
inline constexpr const char* kEthernetModule = "UpdateKtr030#??????_F??.dll";
inline constexpr const char* kSmsModule = "UpdateKtr040#??????_D??.dll";
inline constexpr const char* kPumpUnits = "UpdateKtr050#???.ktr";
inline constexpr const char* kDimmerPumpsVariant0 = "UpdateKtr055#??????.ktr";
inline constexpr const char* kDimmerPumpsVariant1 = "UpdateKtr058#??????.ktr";
inline constexpr const char* kDimmerLights = "UpdateKtr070_075#??????.ktr";
inline constexpr const char* kDimmerLights197 = "UpdateKtr080#??????.ktr";
inline constexpr const char* kSensorUnitsNd = "UpdateKtr060ND#??????.ktr";
}  // namespace patterns

// One update file found: its path and the version its name gives.
struct TUpdateFile {
  QString Path;
  int Version = 0;
  bool operator==(const TUpdateFile&) const = default;
};

// The number plain digits give; 0 for an empty text or any other character.
int DigitsValue(QStringView text);

// The version of a bare file name. Six-digit form: the six characters after
// the first "#", major and minor of three digits each, as the word major x
// 256 + (minor mod 256), mod 65536. Three-digit form: the three characters
// after the first "#". Characters that are not all digits count as 0.
int UpdateFileVersion(const QString& fileName, bool sixDigit);

// The files of folder whose names match pattern, each with its version;
// files of version 0 are left out. With newestOnly, the one newest file: the
// highest version; of equal versions the later file date, or in the
// three-digit form a file with a number in the two characters that start two
// places after the first "_"; otherwise the file met first, the names met in
// case-insensitive order. The list is sorted by path without regard to case.
// False, the list left as it was, when list is null or the folder is
// missing; otherwise whether the list holds a file.
bool FindUpdateFiles(std::vector<TUpdateFile>* list, const QString& folder, const QString& pattern,
                     bool sixDigit, bool newestOnly);

}  // namespace reefdesk
