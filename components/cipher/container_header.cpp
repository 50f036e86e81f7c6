/*
 * Makes container headers and derives the key from one: mask bits pick candidate bytes, and the
 * MD5 digest of those bytes is the key.
 */
#include "components/cipher/container_header.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace KryCrypt {

Header RandomHeader() {
  Header header;
  QRandomGenerator* source = QRandomGenerator::system();
  std::generate(header.begin(), header.end(),
                [source] { return static_cast<std::uint8_t>(source->bounded(256)); });
  return header;
}

QByteArray KeyMaterial(const Header& header) {
  QByteArray material;
  for (int j = 0; j < kMaskSize; ++j) {
    for (int k = 0; k < 8; ++k) {
      // Mask byte 1 equal to 0x05 has bits 0 and 2 set, so it takes header[24] and header[26].
      if ((header[j] >> k) & 1) {
        material.append(static_cast<char>(header[kMaskSize + 8 * j + k]));
      }
    }
  }
  return material;
}

Key DeriveKey(const Header& header) {
  const QByteArray digest = QCryptographicHash::hash(KeyMaterial(header), QCryptographicHash::Md5);
  Q_ASSERT(digest.size() == qsizetype{sizeof(Key)});
  Key key;
  std::copy(digest.begin(), digest.end(), key.begin());
  return key;
}

}  // namespace KryCrypt
