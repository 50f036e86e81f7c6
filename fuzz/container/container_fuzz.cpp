// Reads any bytes as a configuration file: decipher the container, inflate the
// payload under the cap on its size.

#include "components/configfile/configuration_chain.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer input;
  input.setData(bytes);
  input.open(QIODevice::ReadOnly);
  const ConfigurationText unpacked = UnpackConfigurationText(&input);
  if (unpacked.status == ConfigurationStatus::Ok &&
      unpacked.text.size() > kMaxConfigurationTextSize) {
    __builtin_trap();
  }
  return 0;
}
