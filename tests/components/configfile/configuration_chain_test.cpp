/*
 * Checks the chain that turns configuration text into an enciphered, zlib-compressed container and
 * back, with in-memory buffers in place of files. Golden fixtures pin the format in both
 * directions, while round trips cover headers the packer picks itself. A failure is reported by
 * stage: a bad tag ends in the cipher, whereas a damaged or oversized payload passes the cipher
 * and fails in inflating. The size cap is also applied to the input's length before its content is
 * looked at.
 */
#include "components/configfile/configuration_chain.h"

#include "tests/components/cipher/cipher_fixtures.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ConfigurationText Unpack(const QByteArray& container,
                         qsizetype maxTextSize = kMaxConfigurationTextSize) {
  // The data has to be set before opening, because QBuffer ignores setData while it is open.
  QBuffer input;
  input.setData(container);
  input.open(QIODevice::ReadOnly);
  return UnpackConfigurationText(&input, maxTextSize);
}

QByteArray Pack(const QByteArray& text, const KryCrypt::Header& header) {
  QByteArray container;
  QBuffer output(&container);
  output.open(QIODevice::WriteOnly);
  EXPECT_EQ(PackConfigurationText(text, &output, header), KryCrypt::Result::Ok);
  return container;
}

TEST(ConfigurationChain, GoldenFileUnpacksToItsText) {
  const ConfigurationText unpacked = Unpack(CipherFixture("golden-chain.rdc"));
  EXPECT_EQ(unpacked.status, ConfigurationStatus::Ok);
  EXPECT_EQ(unpacked.text, CipherFixture("plain-text.bin"));
}

// The independent implementation deflated with the same zlib at the default level.
TEST(ConfigurationChain, PackingWithTheGoldenHeaderGivesTheGoldenBytes) {
  const QByteArray golden = CipherFixture("golden-chain.rdc");
  KryCrypt::Header header{};
  // The header sits directly after the tag. Packing with the same header makes the output
  // repeatable, which is what allows a byte-for-byte comparison.
  const QByteArray headerBytes = golden.mid(KryCrypt::kTagSize, KryCrypt::kHeaderSize);
  std::copy(headerBytes.begin(), headerBytes.end(), header.begin());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary containers.
  EXPECT_TRUE(Pack(CipherFixture("plain-text.bin"), header) == golden);
}

TEST(ConfigurationChain, RoundTripsWithARandomHeader) {
  for (const QByteArray& text : {QByteArray(), CipherFixture("plain-text.bin")}) {
    QByteArray container;
    QBuffer output(&container);
    output.open(QIODevice::WriteOnly);
    // Without a header argument the bytes differ from run to run, so only the unpacked text can be
    // compared.
    ASSERT_EQ(PackConfigurationText(text, &output), KryCrypt::Result::Ok);
    const ConfigurationText unpacked = Unpack(container);
    EXPECT_EQ(unpacked.status, ConfigurationStatus::Ok);
    EXPECT_EQ(unpacked.text, text);
  }
}

TEST(ConfigurationChain, BadFilesGiveTheirStatus) {
  // cipherResult tells the stages apart: it is BadTag just for the DecipherFailed rows. Even the
  // file with a short header counts as Ok for the cipher and is only found Corrupt afterwards.
  const struct {
    const char* fixture;
    ConfigurationStatus status;
    KryCrypt::Result cipherResult;
  } cases[] = {
      {"empty.rdc", ConfigurationStatus::DecipherFailed, KryCrypt::Result::BadTag},
      {"wrong-tag.rdc", ConfigurationStatus::DecipherFailed, KryCrypt::Result::BadTag},
      {"short-header.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok},
      {"garbage-payload.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok},
      {"not-zlib.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok},
      {"truncated-zlib.rdc", ConfigurationStatus::Corrupt, KryCrypt::Result::Ok},
      {"zip-bomb.rdc", ConfigurationStatus::TooLarge, KryCrypt::Result::Ok},
  };
  for (const auto& bad : cases) {
    const ConfigurationText unpacked = Unpack(CipherFixture(bad.fixture));
    EXPECT_EQ(unpacked.status, bad.status) << bad.fixture;
    EXPECT_EQ(unpacked.cipherResult, bad.cipherResult) << bad.fixture;
    EXPECT_TRUE(unpacked.text.isEmpty()) << bad.fixture;
  }
}

TEST(ConfigurationChain, InputTooLongForTheCapIsRefusedUnread) {
  const QByteArray golden = CipherFixture("golden-chain.rdc");
  const QByteArray text = CipherFixture("plain-text.bin");
  // The cap is inclusive: a text of exactly the allowed size unpacks, and one byte less gives
  // TooLarge.
  EXPECT_EQ(Unpack(golden, text.size()).status, ConfigurationStatus::Ok);
  EXPECT_EQ(Unpack(golden, text.size() - 1).status, ConfigurationStatus::TooLarge);
  // Not even a container, but too long to be one within the cap.
  EXPECT_EQ(Unpack(QByteArray(4096, 'x'), 100).status, ConfigurationStatus::TooLarge);
}

}  // namespace
