// The configuration file of the whole system: the document's text goes
// through zlib into the enciphered container, and back.
#include <QBuffer>

#include "components/configfile/configuration_file.h"
#include "datamodel/data_list.h"

namespace reefdesk {

bool TKryDataList::SaveToFile(const std::string& fileName) {
  FFileStatus = ConfigurationStatus::Ok;
  FFileCipherResult = KryCrypt::Result::Ok;
  // An empty argument means the name remembered from the last successful save, load or check.
  const std::string name = fileName.empty() ? FFileName : fileName;
  if (name.empty()) return false;
  QByteArray text;
  QBuffer buffer(&text);
  buffer.open(QIODevice::WriteOnly);
  // The document is built in memory first, so a failure here leaves an existing file untouched.
  // FFileStatus is then still Ok although the result is false.
  if (!SaveToStream(&buffer)) return false;
  FFileStatus = WriteConfigurationFile(QString::fromStdString(name), text);
  if (FFileStatus != ConfigurationStatus::Ok) return false;
  FFileName = name;
  return true;
}

std::optional<QByteArray> TKryDataList::ReadFileText(const std::string& fileName) {
  ConfigurationText read = ReadConfigurationFile(QString::fromStdString(fileName));
  // Both results are stored before DoError, which may throw. Every failed read is reported as
  // mceFileNotFound, so FFileStatus and FFileCipherResult hold the finer cause.
  FFileStatus = read.status;
  FFileCipherResult = read.cipherResult;
  if (read.status != ConfigurationStatus::Ok) {
    DoError(*this, mceFileNotFound, 0);
    return std::nullopt;
  }
  return std::move(read.text);
}

bool TKryDataList::LoadFromFile(const std::string& fileName) {
  const std::optional<QByteArray> text = ReadFileText(fileName);
  if (!text || !LoadFromText(*text)) return false;
  // Set after the content was accepted; a failed load keeps the earlier name.
  FFileName = fileName;
  return true;
}

bool TKryDataList::CheckSystemComposition(const std::string& fileName) {
  const std::optional<QByteArray> text = ReadFileText(fileName);
  if (!text || !CheckCompositionOfText(*text)) return false;
  FFileName = fileName;
  return true;
}

}  // namespace reefdesk
