/*
 * Builds a small page with the helpers of TPage and checks that captions, column widths and inner
 * sheets reach the widgets. The constructor makes each parent before its children: the page
 * control, its sheets, then the label and grid on the first sheet. Captions and scale take effect
 * when the test applies them.
 */
#include "page.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace reefdesk {
namespace {

// A page with a label in its caption section, a scaled grid and an inner
// page control of two sheets.
class TTestPage : public TPage {
 public:
  TTestPage() : TPage(QStringLiteral("TabTest")) {
    FPageControl = AddInnerPageControl("PageControlTest");
    FFirst = AddSheet(*FPageControl, "TabFirst");
    AddSheet(*FPageControl, "TabSecond");
    MakeNamed<QLabel>("LabelTest", FFirst);
    FGrid = MakeNamed<QTableWidget>("StringGridTest", FFirst);
    FGrid->setColumnCount(2);
    FGrid->setRowCount(2);
    FGrid->horizontalHeader()->resizeSection(0, 40);
    AddScaledGrid(*FGrid, TGridFit::ColumnsOnly);
    SetCaptions({Control("LabelTest", 70)});
  }

  QStackedWidget* FPageControl;
  QWidget* FFirst;
  QTableWidget* FGrid;
};

TEST(PageTest, APageBringsItsCaptionsItsGridsAndItsInnerSheets) {
  TTestPage page;
  EXPECT_EQ(page.objectName(), "TabTest");
  ASSERT_EQ(page.FPageControl->count(), 2);
  EXPECT_EQ(page.FPageControl->widget(1)->objectName(), "TabSecond");
  EXPECT_EQ(page.FPageControl->parentWidget(), &page);

  EXPECT_TRUE(ApplyCaptions(page, page.Captions(), TCaptionTexts(nullptr)).isEmpty());
  EXPECT_EQ(page.findChild<QLabel*>("LabelTest")->text(), "Impostazioni");

  page.ScaleGrids(TScale{1280, 800});
  // The column grows by the ratio of the two sizes: 40 * 1280 / 800 = 64.
  EXPECT_EQ(page.FGrid->horizontalHeader()->sectionSize(0), 64);
}

}  // namespace
}  // namespace reefdesk
