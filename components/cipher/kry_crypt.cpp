#include "components/cipher/kry_crypt.h"

#include "platform/rc4/rc4.h"

#include <QIODevice>

#include <array>
#include <span>

namespace KryCrypt {
namespace {

// The payload moves through one buffer of this many bytes; the keystream runs
// on across blocks, so the size shows nowhere in the file.
constexpr qint64 kBlockSize = 255;

bool Usable(QIODevice* input, QIODevice* output) {
  return input && output && input->isReadable() && output->isWritable();
}

char* AsChars(std::uint8_t* bytes) { return reinterpret_cast<char*>(bytes); }
const char* AsChars(const std::uint8_t* bytes) { return reinterpret_cast<const char*>(bytes); }

// Reads until size bytes are in or the input ends; the count read, or -1 on a
// read error.
qint64 ReadUpTo(QIODevice* input, char* data, qint64 size) {
  qint64 total = 0;
  while (total < size) {
    const qint64 got = input->read(data + total, size - total);
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
  }
  return total;
}

bool WriteAll(QIODevice* output, const char* data, qint64 size) {
  return output->write(data, size) == size;
}

// Runs the keystream over the rest of the input into the output.
bool CipherRest(QIODevice* input, QIODevice* output, Rc4& rc4) {
  std::array<std::uint8_t, kBlockSize> block;
  for (;;) {
    const qint64 got = ReadUpTo(input, AsChars(block.data()), kBlockSize);
    if (got < 0) return false;
    rc4.apply(std::span(block).first(static_cast<std::size_t>(got)));
    if (!WriteAll(output, AsChars(block.data()), got)) return false;
    if (got < kBlockSize) return true;
  }
}

bool IsTag(const QByteArray& bytes) {
  return bytes.compare(QByteArrayView(kTag, kTagSize), Qt::CaseInsensitive) == 0;
}

}  // namespace

Result EncryptStreamToFile(QIODevice* input, QIODevice* output) {
  return EncryptStreamToFile(input, output, RandomHeader());
}

Result EncryptStreamToFile(QIODevice* input, QIODevice* output, const Header& header) {
  if (!Usable(input, output)) return Result::MissingStream;
  if (!WriteAll(output, kTag, kTagSize) || !WriteAll(output, AsChars(header.data()), kHeaderSize)) {
    return Result::EncipherFailed;
  }
  Rc4 rc4(DeriveKey(header));
  return CipherRest(input, output, rc4) ? Result::Ok : Result::EncipherFailed;
}

Result DecryptStream(QIODevice* input, QIODevice* output) {
  if (!Usable(input, output)) return Result::MissingStream;
  QByteArray tag(kTagSize, '\0');
  if (ReadUpTo(input, tag.data(), kTagSize) != kTagSize || !IsTag(tag)) return Result::BadTag;
  Header header{};
  if (ReadUpTo(input, AsChars(header.data()), kHeaderSize) < 0) return Result::DecipherFailed;
  Rc4 rc4(DeriveKey(header));
  return CipherRest(input, output, rc4) ? Result::Ok : Result::DecipherFailed;
}

}  // namespace KryCrypt
