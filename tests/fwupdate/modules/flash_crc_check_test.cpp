// The CRC check of the Ethernet module's web file system as bytes and boxes.
#include <gmock/gmock.h>

#include "flash_crc_check.h"

namespace reefdesk::updates {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the CRC request, its timeout and the box shown for each result. FlashCrcRequest turns a
// start page and a size into the first and last flash address; CompareFlashCrc turns the two CRCs
// into an outcome, from which FlashCrcBox makes text, caption and error flag.
TEST(FlashCrcCheck, TheRequestNamesTheImagesFlashRangeMostSignificantByteFirst) {
  const commands::CommandRequest request = FlashCrcRequest(33, 1000);
  EXPECT_EQ(request.Command, commands::DeviceCommand::bcFlashCrc);
  // Pages are 264 bytes: 33 x 264 = 8712, or 0x2208, and the last byte lies at 8712 + 1000 - 1 =
  // 9711, or 0x25EF. The end is inclusive.
  EXPECT_EQ(request.Data, (Bytes{0x00, 0x00, 0x22, 0x08, 0x00, 0x00, 0x25, 0xEF}));
  EXPECT_EQ(request.ReplyCapacity, 8u);
  EXPECT_EQ(FlashCrcAnswerTimeout(1000), 500);
  EXPECT_EQ(FlashCrcAnswerTimeout(1001), 500);
  // A range past 16 bits of address: page 4000 starts at 0x00101D00.
  EXPECT_EQ(FlashCrcRequest(4000, 0x10000).Data,
            (Bytes{0x00, 0x10, 0x1D, 0x00, 0x00, 0x11, 0x1C, 0xFF}));
}

TEST(FlashCrcCheck, EachOutcomeHasItsBox) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> module;
    TCrcOutcome outcome;
    const char* text;
    const char* caption;
    bool error;
  };
  const Case cases[] = {
      {"same", 0x1234ABCD, TCrcOutcome::Same, "Updated", "Ethernet", false},
      {"no answer", std::nullopt, TCrcOutcome::NotVerified, "Updated\nCRC not verified", "Ethernet",
       false},
      {"another", 0x0000BEEF, TCrcOutcome::Different,
       "Errore CRC: PC = 0x1234ABCD\nDudizado = 0x0000BEEF", "Errore CRC", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TCrcOutcome outcome = CompareFlashCrc(0x1234ABCD, c.module);
    EXPECT_EQ(outcome, c.outcome);
    // Without an answer 0 is passed for the module's CRC, and the box for that outcome does not
    // show it.
    const TCrcBox box = FlashCrcBox(outcome, 0x1234ABCD, c.module.value_or(0),
                                    QStringLiteral("Updated"), QStringLiteral("Ethernet"));
    EXPECT_EQ(box.Text.toStdString(), c.text);
    EXPECT_EQ(box.Caption.toStdString(), c.caption);
    EXPECT_EQ(box.Error, c.error);
  }
}

}  // namespace
}  // namespace reefdesk::updates
