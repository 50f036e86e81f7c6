/*
 * Turns a configuration text into an enciphered container and back. Packing deflates first and
 * enciphers second; unpacking reverses the two steps and reports which one failed. The deflated
 * stream is held in memory between the steps.
 */
#include "components/configfile/configuration_chain.h"

#include "components/compression/zlib_stream.h"

#include <QBuffer>

namespace {

// A container of a text within the cap is at most this long.
qint64 MaxContainerSize(qsizetype maxTextSize) {
  // Adds the bytes before the payload to the largest deflated size of a text at the cap.
  return KryCrypt::kPayloadOffset + DeflatedSizeBound(maxTextSize);
}

ConfigurationText Failure(ConfigurationStatus status,
                          KryCrypt::Result cipherResult = KryCrypt::Result::Ok) {
  return {status, cipherResult, {}};
}

}  // namespace

KryCrypt::Result PackConfigurationText(QByteArrayView text, QIODevice* output,
                                       const KryCrypt::Header& header) {
  QByteArray deflated = DeflateZlib(text);
  // The buffer reads from deflated in place, so deflated has to outlive it.
  QBuffer input(&deflated);
  input.open(QIODevice::ReadOnly);
  return KryCrypt::EncryptStreamToFile(&input, output, header);
}

KryCrypt::Result PackConfigurationText(QByteArrayView text, QIODevice* output) {
  return PackConfigurationText(text, output, KryCrypt::RandomHeader());
}

ConfigurationText UnpackConfigurationText(QIODevice* input, qsizetype maxTextSize) {
  // Refuses an oversized file before any of it is read. A sequential device cannot tell its size
  // in advance, so it skips this check.
  if (input && !input->isSequential() &&
      input->size() - input->pos() > MaxContainerSize(maxTextSize)) {
    return Failure(ConfigurationStatus::TooLarge);
  }
  QByteArray deflated;
  QBuffer output(&deflated);
  output.open(QIODevice::WriteOnly);
  const KryCrypt::Result cipherResult = KryCrypt::DecryptStream(input, &output);
  if (cipherResult != KryCrypt::Result::Ok) {
    return Failure(ConfigurationStatus::DecipherFailed, cipherResult);
  }
  // The cap is needed again here, since a small container can still inflate to far more than the
  // cap.
  InflateResult inflated = InflateZlib(deflated, maxTextSize);
  switch (inflated.status) {
    case InflateStatus::Ok:
      return {ConfigurationStatus::Ok, KryCrypt::Result::Ok, std::move(inflated.data)};
    case InflateStatus::Corrupt:
      return Failure(ConfigurationStatus::Corrupt);
    case InflateStatus::TooLarge:
      return Failure(ConfigurationStatus::TooLarge);
  }
  Q_UNREACHABLE();
}
