/*
 * Packs bytes into a zlib stream and unpacks them again under a size cap. Packing takes one call
 * into a buffer of the worst-case size, while unpacking goes chunk by chunk, so memory grows with
 * what was really produced. Running out of memory throws std::bad_alloc; bad or oversized input
 * comes back as a status.
 */
#include "components/compression/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <new>

namespace {

Bytef* AsBytes(const char* data) {
  // zlib's input pointer is not const-qualified; it only reads through it.
  return reinterpret_cast<Bytef*>(const_cast<char*>(data));
}

// An inflate stream that ends itself.
class Inflater {
 public:
  Inflater() {
    if (inflateInit(&stream_) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream_); }
  // A copy would make two destructors end the same zlib state.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream& stream() { return stream_; }

 private:
  // Zeroed because inflateInit reads the allocator and input fields; null allocators select zlib's
  // defaults.
  z_stream stream_{};
};

}  // namespace

QByteArray DeflateZlib(QByteArrayView data) {
  QByteArray deflated(DeflatedSizeBound(data.size()), Qt::Uninitialized);
  // On entry the room in the buffer, on return the length of the stream, to which the buffer is
  // then cut.
  uLongf size = static_cast<uLongf>(deflated.size());
  const int result = compress2(AsBytes(deflated.data()), &size, AsBytes(data.data()),
                               static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
  if (result == Z_MEM_ERROR) throw std::bad_alloc();
  Q_ASSERT(result == Z_OK);  // the output has room for the bound and the level is valid
  deflated.resize(static_cast<qsizetype>(size));
  return deflated;
}

qsizetype DeflatedSizeBound(qsizetype size) {
  return static_cast<qsizetype>(compressBound(static_cast<uLong>(size)));
}

InflateResult InflateZlib(QByteArrayView stream, qsizetype maxSize) {
  constexpr uInt kMaxPiece = std::numeric_limits<uInt>::max();
  Inflater inflater;
  z_stream& z = inflater.stream();
  const char* next = stream.data();
  qsizetype remaining = stream.size();

  QByteArray inflated;
  std::array<Bytef, 64 * 1024> chunk;
  for (;;) {
    // avail_in is a uInt and can be narrower than qsizetype, so long input is handed over in
    // pieces, each once the one before is used up.
    if (z.avail_in == 0 && remaining > 0) {
      z.next_in = AsBytes(next);
      z.avail_in = static_cast<uInt>(std::min<qsizetype>(remaining, kMaxPiece));
      next += z.avail_in;
      remaining -= z.avail_in;
    }
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    const int result = inflate(&z, Z_NO_FLUSH);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    // Z_BUF_ERROR: no progress was possible, so the input ended before the stream did.
    if (result != Z_OK && result != Z_STREAM_END) return {InflateStatus::Corrupt, {}};

    const auto produced = static_cast<qsizetype>(chunk.size() - z.avail_out);
    // Subtracting avoids an overflow that adding could cause. With a cap of 100000 and 65536 bytes
    // held, a chunk of more than 34464 is refused before it is appended.
    if (produced > maxSize - inflated.size()) return {InflateStatus::TooLarge, {}};
    inflated.append(reinterpret_cast<const char*>(chunk.data()), produced);
    if (result == Z_STREAM_END) return {InflateStatus::Ok, inflated};
  }
}
