/*
 * Checks deflating to a zlib stream and inflating it again under a size cap. Sample text stands
 * for input that shrinks well and seeded random bytes for input that does not. The deflated form
 * is also verified with zlib's own uncompress, so a fault shared by both directions cannot hide in
 * a round trip. The rest covers what inflating reports: Corrupt for damaged or foreign input,
 * TooLarge past the cap, both with no data, and Ok when bytes follow a complete stream.
 */
#include "components/compression/zlib_stream.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QByteArray SampleText() {
  QByteArray text = "<?xml version=\"1.0\"?>\n<DeviceList>\n";
  for (int i = 0; i < 400; ++i) text += "  <Cell>" + QByteArray::number(i * 7 % 113) + "</Cell>\n";
  return text + "</DeviceList>\n";
}

QByteArray RandomBytes(qsizetype size) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  QRandomGenerator generator(611);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& byte : bytes) byte = static_cast<char>(generator.bounded(256));
  return bytes;
}

// zlib's own one-call inflate, independent of the streaming code under test.
QByteArray Uncompress(const QByteArray& stream, qsizetype size) {
  // `size` must be at least the plain length, or uncompress fails for lack of room. On success it
  // stores the real length in `length`, and the buffer is cut to that.
  QByteArray plain(size, Qt::Uninitialized);
  uLongf length = static_cast<uLongf>(size);
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &length,
                       reinterpret_cast<const Bytef*>(stream.constData()),
                       static_cast<uLong>(stream.size())),
            Z_OK);
  plain.resize(static_cast<qsizetype>(length));
  return plain;
}

TEST(ZlibStream, DeflatesToOneZlibStreamAtTheDefaultLevel) {
  const QByteArray text = SampleText();
  const QByteArray stream = DeflateZlib(text);
  // CMF 0x78: deflate with a 32 KiB window; FLG 0x9C: the default level.
  EXPECT_EQ(stream.left(2), QByteArray("\x78\x9c"));
  EXPECT_LT(stream.size(), text.size() / 4);
  EXPECT_EQ(Uncompress(stream, text.size()), text);
}

TEST(ZlibStream, RoundTripsTextsOfAnySize) {
  // The sizes include nothing at all, a single byte, and 70,000 random bytes, more than the 65,535
  // that one stored deflate block can hold. The random case presses hardest on DeflatedSizeBound,
  // since its stream cannot become shorter by much.
  for (const QByteArray& data : {QByteArray(), QByteArray("x"), SampleText(), RandomBytes(70000)}) {
    const QByteArray stream = DeflateZlib(data);
    EXPECT_LE(stream.size(), DeflatedSizeBound(data.size()));
    const InflateResult result = InflateZlib(stream, data.size());
    EXPECT_EQ(result.status, InflateStatus::Ok) << data.size() << " bytes";
    EXPECT_EQ(result.data, data) << data.size() << " bytes";
  }
}

TEST(ZlibStream, DamagedOrForeignStreamsAreCorrupt) {
  const QByteArray text = SampleText();
  const QByteArray stream = DeflateZlib(text);
  QByteArray flipped = stream;
  flipped[stream.size() / 2] = static_cast<char>(flipped[stream.size() / 2] ^ 0x10);
  QByteArray badChecksum = stream;
  // A zlib stream ends with a four-byte checksum of the plain data. Changing its last byte leaves
  // the deflated part intact, so only the checksum comparison can notice.
  badChecksum[stream.size() - 1] = static_cast<char>(badChecksum[stream.size() - 1] ^ 1);

  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"plain text", text},
      {"random bytes", RandomBytes(2000)},
      {"cut in half", stream.left(stream.size() / 2)},
      {"without its checksum", stream.chopped(4)},
      {"with a flipped bit", flipped},
      {"with a wrong checksum", badChecksum},
      {"with a length in front", qCompress(text)},
  };
  for (const auto& bad : cases) {
    // The 1 MiB cap is far above the sample text, so a bad stream is not reported as TooLarge
    // instead of Corrupt. The qCompress case fails because that function puts a four-byte length
    // before the zlib header.
    const InflateResult result = InflateZlib(bad.bytes, 1 << 20);
    EXPECT_EQ(result.status, InflateStatus::Corrupt) << bad.what;
    EXPECT_TRUE(result.data.isEmpty()) << bad.what;
  }
}

TEST(ZlibStream, InflatingStopsAtTheAllowedSize) {
  const QByteArray zeros(10'000'000, '\0');
  const QByteArray bomb = DeflateZlib(zeros);
  ASSERT_LT(bomb.size(), 20'000);

  EXPECT_EQ(InflateZlib(bomb, zeros.size()).status, InflateStatus::Ok);
  // One byte below the real size is enough for a refusal, and the part already inflated is not
  // handed out.
  const InflateResult capped = InflateZlib(bomb, zeros.size() - 1);
  EXPECT_EQ(capped.status, InflateStatus::TooLarge);
  EXPECT_TRUE(capped.data.isEmpty());
  EXPECT_EQ(InflateZlib(bomb, 0).status, InflateStatus::TooLarge);
  // A cap of 0 still admits the stream of an empty text: the cap limits the bytes produced, not
  // the stream's own length.
  EXPECT_EQ(InflateZlib(DeflateZlib({}), 0).status, InflateStatus::Ok);
}

TEST(ZlibStream, BytesAfterTheStreamAreIgnored) {
  const QByteArray text = SampleText();
  const InflateResult result = InflateZlib(DeflateZlib(text) + "trailing", text.size());
  EXPECT_EQ(result.status, InflateStatus::Ok);
  EXPECT_EQ(result.data, text);
}

}  // namespace
