// The rules of the mapping dialogs' model, without a screen.
#include <gtest/gtest.h>

#include "two_power_units_model.h"

namespace reefdesk::files {
namespace {

using TChoices = std::vector<int>;

// Exercises choosing, clearing and pairing on a model whose fit rule compares sizes: rows of 8 and
// 4 against choices of 8, 4 and 8. Each test gets its own model, so choices do not carry over.
// Within a test the steps build on each other, as a choice made for one row changes what is
// offered next.
class PairingModel : public ::testing::Test, public test::TTwoPowerUnitsModel {};

TEST_F(PairingModel, ARowIsOfferedOnlyWhatFitsAndWhatNoRowHasChosen) {
  EXPECT_EQ(Model.Offered(0), (TChoices{0, 2}));
  EXPECT_EQ(Model.Offered(1), (TChoices{1}));
  ASSERT_TRUE(Model.Choose(0, 2));
  EXPECT_EQ(Model.Offered(0), (TChoices{0})) << "its own choice is not offered again";
  EXPECT_FALSE(Model.Choose(1, 0)) << "a choice that does not fit is refused";
  EXPECT_FALSE(Model.Choose(0, 1));
  ASSERT_TRUE(Model.Choose(0, TPairingModel::kNoChoice));
  EXPECT_EQ(Model.Offered(0), (TChoices{0, 2})) << "a cleared choice comes back";
}

TEST_F(PairingModel, PairsCountOnlyOnceEveryRowHasItsChoiceAndStandForTheEntryItself) {
  ASSERT_TRUE(Model.Choose(0, 2));
  EXPECT_FALSE(Model.Complete());
  ASSERT_TRUE(Model.Choose(1, 1));
  EXPECT_TRUE(Model.Complete());
  // The third file unit, shown like the first, is the one paired.
  EXPECT_EQ(Model.Pairs(), (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}}));
}

TEST(PairingModelWithoutRows, IsCompleteAndPairsNothing) {
  TPairingModel model([](int, int) { return true; });
  model.AddChoice("x", 0);
  EXPECT_TRUE(model.Complete());
  EXPECT_TRUE(model.Pairs().empty());
  // The fit rule would accept this pair, so the refusal comes from there being no row 0.
  EXPECT_FALSE(model.Choose(0, 0));
}

}  // namespace
}  // namespace reefdesk::files
