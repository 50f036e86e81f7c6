// The faults of the command line, as --fault takes them.
#include <gtest/gtest.h>

#include "fault.h"

namespace unitsim {
namespace {

// Feeds parseFault two tables of texts, one it must accept and one it must refuse. The field that
// takes the number after the colon depends on the kind: busy:3 and pass:3 give count 3 with value
// 0, while code:147 and gap:50 fill value and leave count at 1. Without a number, code falls back
// to value 34 and trailing to 2.
TEST(FaultText, NamesTakeTheirDefaultsOrTheGivenNumber) {
  const struct {
    const char* text;
    FaultKind kind;
    int value;
    int count;
  } cases[] = {
      {"silence", FaultKind::kSilence, 0, 1},
      {"busy", FaultKind::kBusy, 0, 1},
      {"busy:3", FaultKind::kBusy, 0, 3},
      {"code", FaultKind::kReplyCode, 34, 1},
      {"code:147", FaultKind::kReplyCode, 147, 1},
      {"gap:50", FaultKind::kGap, 50, 1},
      {"trailing", FaultKind::kTrailingBytes, 2, 1},
      {"fail-line:2", FaultKind::kFailDownloadLine, 2, 1},
      {"fail-line-every-pass:3", FaultKind::kFailDownloadLineEveryPass, 3, 1},
      {"pass", FaultKind::kPass, 0, 1},
      {"pass:3", FaultKind::kPass, 0, 3},
  };
  for (const auto& c : cases) {
    const auto fault = parseFault(c.text);
    // Stops the test here on a refused text, because the checks below dereference the result.
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(fault->kind, c.kind) << c.text;
    EXPECT_EQ(fault->value, c.value) << c.text;
    EXPECT_EQ(fault->count, c.count) << c.text;
  }
}

// A colon needs a number after it, a negative one is refused, and a code stops at one byte: 147
// parses above, 256 does not.
TEST(FaultText, BadTextsAreRefused) {
  for (const char* text : {"", "thunder", "busy:", "busy:x", "gap:-5", "code:256", "code:1000"})
    EXPECT_FALSE(parseFault(text)) << text;
}

}  // namespace
}  // namespace unitsim
