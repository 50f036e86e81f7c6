// The rules of the mapping dialogs' model, without a screen.
#include <gtest/gtest.h>

#include "pairing_model.h"

namespace reefdesk::files {
namespace {

using TChoices = std::vector<int>;

// Two connected units of 8 and 4 outputs; file units of 8, 4, 8 outputs and
// one shown alike with the first.
class PairingModel : public ::testing::Test {
 protected:
  std::vector<int> RowSize{8, 4};
  std::vector<int> ChoiceSize{8, 4, 8};
  TPairingModel Model{[this](int row, int choice) {
    return RowSize[static_cast<std::size_t>(row)] == ChoiceSize[static_cast<std::size_t>(choice)];
  }};

  void SetUp() override {
    Model.AddRow("Power unit 01", 0);
    Model.AddRow("Power unit 02", 1);
    Model.AddChoice("Power unit 01 - A", 0);
    Model.AddChoice("Power unit 02 - B", 1);
    Model.AddChoice("Power unit 01 - A", 2);
  }
};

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
  EXPECT_FALSE(model.Choose(0, 0));
}

}  // namespace
}  // namespace reefdesk::files
