#pragma once

#include "components/cipher/container_header.h"

class QIODevice;

/// The enciphered container "ENCRYPTED_FILE_V_01.01" in which configuration
/// files and update images are stored:
///
///   offset 0    22 bytes  the tag, ASCII, no terminator
///   offset 22  144 bytes  the header (container_header.h)
///   offset 166   n bytes  the payload: the n plain bytes through one RC4 keystream
///
/// There is no stored key: the key is derived from the header. The payload is
/// not checked; a damaged file deciphers to wrong bytes that the next step of
/// the reader must reject.
namespace KryCrypt {

inline constexpr char kTag[] = "ENCRYPTED_FILE_V_01.01";
inline constexpr int kTagSize = sizeof(kTag) - 1;
inline constexpr int kPayloadOffset = kTagSize + kHeaderSize;

/// Result codes of both routines, numbered as callers show and compare them.
/// Codes 3 to 6 stand for failures of a platform cryptographic service
/// (context, hash object, hashing, key derivation); MD5 and RC4 computed here
/// cannot fail that way, so they are never returned.
enum class Result : int {
  Ok = 0,
  MissingStream = 1,  ///< the input or the output is missing or not open for its use
  BadTag = 2,         ///< DecryptStream: the input does not begin with the tag
  NoContext = 3,
  NoHashObject = 4,
  HashFailed = 5,
  KeyFailed = 6,
  DecipherFailed = 7,  ///< DecryptStream: reading, or writing the plain bytes, failed
  EncipherFailed = 8,  ///< EncryptStreamToFile: reading, or writing the container, failed
};

/// Enciphers the input from its current position to its end into a container
/// written at the output's position, with a header from the system's random
/// source. After a failure the output holds a partial container.
Result EncryptStreamToFile(QIODevice* input, QIODevice* output);

/// The same with the given header.
Result EncryptStreamToFile(QIODevice* input, QIODevice* output, const Header& header);

/// Deciphers the container that begins at the input's current position into the
/// output. The tag is compared ignoring letter case; header bytes missing from
/// a short input count as zero.
Result DecryptStream(QIODevice* input, QIODevice* output);

}  // namespace KryCrypt
