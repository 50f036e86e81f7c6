// Every text the update windows and flows show is a row of the catalogue.
#include <gtest/gtest.h>

#include "text_catalogue.h"
#include "update_texts.h"

namespace reefdesk::updates {
namespace {

TEST(UpdateTexts, EachHasItsRowInBothLanguages) {
  const auto rows = ReadTextCatalogue(TEXT_CATALOGUE);
  for (const int number : texts::kAll) {
    const auto row = rows.find(number);
    ASSERT_NE(row, rows.end()) << number;
    ASSERT_EQ(row->second.size(), 2) << number;
    EXPECT_FALSE(row->second[0].isEmpty() || row->second[1].isEmpty()) << number;
  }
}

}  // namespace
}  // namespace reefdesk::updates
