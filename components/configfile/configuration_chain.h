#pragma once

#include "components/cipher/kry_crypt.h"

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

/// A configuration file holds its text deflated into one zlib stream, and that
/// stream enciphered in a container (kry_crypt.h).

/// The most bytes a configuration text may inflate to; the cap makes a file
/// that inflates without end fail cleanly. The text of the simulated full
/// system (13 units) is about 0.3 MB, that of the largest system the bus can
/// address about 5.5 MB.
inline constexpr qsizetype kMaxConfigurationTextSize = 16 * 1024 * 1024;

enum class ConfigurationStatus {
  Ok,
  NotFound,        ///< reading: there is no such file
  ReadFailed,      ///< reading: the file cannot be opened
  DecipherFailed,  ///< reading: the container is refused; cipherResult says why
  Corrupt,         ///< reading: the payload is not an intact zlib stream
  TooLarge,        ///< reading: the file or its inflated text is over the cap
  ReadOnlyTarget,  ///< writing: the file to replace is write-protected
  WriteFailed,     ///< writing: the file cannot be written in full
};

struct ConfigurationText {
  ConfigurationStatus status = ConfigurationStatus::Ok;
  KryCrypt::Result cipherResult = KryCrypt::Result::Ok;
  QByteArray text;  ///< empty unless status is Ok
};

/// Deflates the text and enciphers the stream into the output with the given
/// header; the result is that of the container.
KryCrypt::Result PackConfigurationText(QByteArrayView text, QIODevice* output,
                                       const KryCrypt::Header& header);

/// The same with a header from the system's random source.
KryCrypt::Result PackConfigurationText(QByteArrayView text, QIODevice* output);

/// Deciphers the container from the input's position and inflates it, allowing
/// at most maxTextSize bytes of text.
ConfigurationText UnpackConfigurationText(QIODevice* input,
                                          qsizetype maxTextSize = kMaxConfigurationTextSize);
