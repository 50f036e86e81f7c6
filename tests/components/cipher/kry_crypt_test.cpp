/*
 * Checks the container format in both directions against golden files, and the stream functions'
 * behaviour at their edges. Deciphering a golden container must give its plain bytes, and
 * enciphering those bytes with the header taken from that container must give the container back
 * bit for bit. The remaining tests cover the tag check, truncated input, unusable streams, stream
 * positions, random headers and failing writes.
 */
#include "components/cipher/kry_crypt.h"

#include "tests/components/cipher/cipher_fixtures.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using KryCrypt::Header;
using KryCrypt::Result;

// Takes the header from the caller instead of letting a random one be made, which makes the output
// repeatable and comparable with a golden file.
CipherRun Encipher(const QByteArray& plain, const Header& header) {
  QBuffer input;
  input.setData(plain);
  input.open(QIODevice::ReadOnly);
  QBuffer output;
  output.open(QIODevice::WriteOnly);
  const Result result = KryCrypt::EncryptStreamToFile(&input, &output, header);
  return {result, output.data()};
}

Header HeaderOf(const QByteArray& container) {
  Header header{};
  // The header follows directly after the tag. mid() returns at most kHeaderSize bytes, so the
  // copy cannot run past the array, and a shorter container leaves the rest of the header zero.
  const QByteArray bytes = container.mid(KryCrypt::kTagSize, KryCrypt::kHeaderSize);
  std::copy(bytes.begin(), bytes.end(), header.begin());
  return header;
}

// Golden containers made by the independent implementation: plain inputs of 0,
// 255 (one final block), 256 (a block and a final block) and some 5000 bytes.
constexpr const char* kGoldenCases[] = {"0", "255", "256", "text"};

TEST(KryCrypt, GoldenContainersDecipherToTheirPlainBytes) {
  for (const char* name : kGoldenCases) {
    const QByteArray golden = CipherFixture(("golden-" + std::string(name) + ".rdc").c_str());
    const QByteArray plain = CipherFixture(("plain-" + std::string(name) + ".bin").c_str());
    const CipherRun run = Decipher(golden);
    EXPECT_EQ(run.result, Result::Ok) << name;
    EXPECT_EQ(run.output, plain) << name;
  }
}

TEST(KryCrypt, EncipheringWithTheGoldenHeaderGivesTheGoldenBytes) {
  for (const char* name : kGoldenCases) {
    const QByteArray golden = CipherFixture(("golden-" + std::string(name) + ".rdc").c_str());
    const QByteArray plain = CipherFixture(("plain-" + std::string(name) + ".bin").c_str());
    const CipherRun run = Encipher(plain, HeaderOf(golden));
    EXPECT_EQ(run.result, Result::Ok) << name;
    // The payload is as long as the plain input, with no padding even when the last block is
    // partial.
    EXPECT_EQ(run.output.size(), KryCrypt::kPayloadOffset + plain.size()) << name;
    EXPECT_TRUE(run.output == golden) << name;
  }
}

// The letters of the tag match in either case, and the spelling has no effect on the deciphered
// bytes.
TEST(KryCrypt, LowerCaseTagIsAccepted) {
  const CipherRun run = Decipher(CipherFixture("lower-case-tag.rdc"));
  EXPECT_EQ(run.result, Result::Ok);
  EXPECT_EQ(run.output, CipherFixture("plain-text.bin"));
}

TEST(KryCrypt, ShortFileAfterTheTagDeciphersToNothing) {
  // A container that ends before its header is complete counts as an empty one: the result is Ok
  // with no output, not an error. The second case is the tag with nothing after it.
  for (const QByteArray& container :
       {CipherFixture("short-header.rdc"), QByteArray(KryCrypt::kTag)}) {
    const CipherRun run = Decipher(container);
    EXPECT_EQ(run.result, Result::Ok) << container.size() << " bytes";
    EXPECT_TRUE(run.output.isEmpty()) << container.size() << " bytes";
  }
}

TEST(KryCrypt, InputWithoutTheTagIsRefused) {
  const QByteArray golden = CipherFixture("golden-text.rdc");
  QByteArray underscoreChanged = golden;
  // '_' is 0x5F, and setting bit 0x20 gives 0x7F. A comparison that simply forced that bit on
  // every character would take the two for equal, so this case keeps the case folding limited to
  // letters.
  underscoreChanged[9] = '\x7f';  // '_' with its case bit set: not a letter
  // Besides foreign content, the list holds a tag that is one byte short and a good container
  // missing its first byte: the tag must be complete and stand at the very start.
  const QByteArray cases[] = {
      CipherFixture("empty.rdc"),
      CipherFixture("wrong-tag.rdc"),
      QByteArray(KryCrypt::kTag).left(KryCrypt::kTagSize - 1),
      underscoreChanged,
      golden.mid(1),
  };
  for (const QByteArray& container : cases) {
    const CipherRun run = Decipher(container);
    EXPECT_EQ(run.result, Result::BadTag) << container.left(KryCrypt::kTagSize).toStdString();
    // The tag is checked before anything is written, so a refused input leaves the output
    // untouched.
    EXPECT_TRUE(run.output.isEmpty());
  }
}

TEST(KryCrypt, MissingOrUnopenedStreamsAreRefused) {
  QBuffer readable;
  readable.open(QIODevice::ReadOnly);
  QBuffer writable;
  writable.open(QIODevice::WriteOnly);
  QBuffer closed;
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);

  // The streams are checked before the header matters, so its contents are irrelevant here. A
  // stream is refused when it is null, not open, or open in the wrong direction, as with readOnly
  // used for output.
  const Header header{};
  EXPECT_EQ(KryCrypt::EncryptStreamToFile(nullptr, &writable, header), Result::MissingStream);
  EXPECT_EQ(KryCrypt::EncryptStreamToFile(&readable, nullptr, header), Result::MissingStream);
  EXPECT_EQ(KryCrypt::EncryptStreamToFile(&closed, &writable, header), Result::MissingStream);
  EXPECT_EQ(KryCrypt::EncryptStreamToFile(&readable, &readOnly), Result::MissingStream);
  EXPECT_EQ(KryCrypt::DecryptStream(nullptr, &writable), Result::MissingStream);
  EXPECT_EQ(KryCrypt::DecryptStream(&readable, nullptr), Result::MissingStream);
  EXPECT_EQ(KryCrypt::DecryptStream(&readable, &closed), Result::MissingStream);
  // Not even the tag may reach a good output when the other stream is refused.
  EXPECT_TRUE(writable.data().isEmpty());
}

TEST(KryCrypt, StreamsAreUsedFromTheirCurrentPositions) {
  const QByteArray golden = CipherFixture("golden-256.rdc");
  QBuffer input;
  input.setData("ahead of the container" + golden);
  input.open(QIODevice::ReadOnly);
  // The text put in front is 22 bytes long, so reading starts exactly at the tag.
  input.seek(22);
  QBuffer output;
  output.setData("kept");
  output.open(QIODevice::ReadWrite);
  // Moves past "kept"; writing from position 0 would overwrite it.
  output.seek(4);

  EXPECT_EQ(KryCrypt::DecryptStream(&input, &output), Result::Ok);
  EXPECT_EQ(output.data(), "kept" + CipherFixture("plain-256.bin"));
}

TEST(KryCrypt, EachContainerGetsItsOwnRandomHeader) {
  const QByteArray plain = CipherFixture("plain-text.bin");
  QByteArray containers[2];
  for (QByteArray& container : containers) {
    QBuffer input;
    input.setData(plain);
    input.open(QIODevice::ReadOnly);
    // The buffer writes straight into the array element, so the container can be deciphered and
    // compared after the loop without copying it out.
    QBuffer output(&container);
    output.open(QIODevice::WriteOnly);
    ASSERT_EQ(KryCrypt::EncryptStreamToFile(&input, &output), Result::Ok);
    EXPECT_EQ(Decipher(container).output, plain);
  }
  EXPECT_NE(HeaderOf(containers[0]), HeaderOf(containers[1]));
  // The plain bytes are the same both times, so the differing payloads come from the header: it
  // has to change the enciphered bytes and not just precede them.
  EXPECT_NE(containers[0].mid(KryCrypt::kPayloadOffset),
            containers[1].mid(KryCrypt::kPayloadOffset));
}

// A device whose writes fail at once: the full-disk device, unbuffered.
TEST(KryCrypt, FailedWritesGiveTheBlockFailureCodes) {
  // Linux's /dev/full opens normally but fails every write for lack of space. Unbuffered is
  // essential: a buffered QFile would accept the bytes and fail only when flushed, after the
  // function had returned its result.
  QFile full(QStringLiteral("/dev/full"));
  ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));

  QBuffer plain;
  plain.setData(CipherFixture("plain-text.bin"));
  plain.open(QIODevice::ReadOnly);
  EXPECT_EQ(KryCrypt::EncryptStreamToFile(&plain, &full), Result::EncipherFailed);

  QBuffer container;
  container.setData(CipherFixture("golden-text.rdc"));
  container.open(QIODevice::ReadOnly);
  EXPECT_EQ(KryCrypt::DecryptStream(&container, &full), Result::DecipherFailed);
}

}  // namespace
