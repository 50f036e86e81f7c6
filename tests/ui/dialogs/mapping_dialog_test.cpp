// The mapping dialog offscreen: picks made with the mouse in the cells'
// lists, Ok and Interrompi clicked, the dialog run through the program's
// user-interface service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "mapping_dialog.h"
#include "probe_mapping.h"
#include "scripted_ui.h"
#include "two_power_units_model.h"
#include "unit_pairing.h"

namespace reefdesk::test {
namespace {

using files::TMappingResult;
using files::TPairingModel;

const files::TMappingTexts kTexts{"Caption", "Explain", "Connected",  "File",
                                  "&Ok",     "&Ignora", "&Interrompi"};

QComboBox* Cell(QDialog& dialog, int row) {
  auto* list = dialog.findChild<QTableWidget*>("ListRealDevices");
  return qobject_cast<QComboBox*>(list->cellWidget(row, 1));
}

QStringList Items(QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Opens the cell's list with a click and clicks the entry at position.
void Pick(QComboBox* combo, int position) {
  QTest::mouseClick(combo, Qt::LeftButton);
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // A popup takes no release until the double-click time has passed.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  const QRect cell = view->visualRect(view->model()->index(position, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QTRY_VERIFY(!view->window()->isVisible());
}

void Click(QDialog& dialog, const char* button) {
  QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

class MappingDialog : public ::testing::Test, public TTwoPowerUnitsModel {
 protected:
  TScriptedUi Ui;
  TProgramMappingDialogs Dialogs{Ui};
};

TEST_F(MappingDialog, EachRowIsOfferedItsSizeOnlyAndAChoiceLeavesTheOtherRows) {
  Ui.Script = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Caption");
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelAnomalieUp")->text(), "Explain");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("ButtonIgnora")->isVisible());
    EXPECT_FALSE(Cell(dialog, 0)->isEditable());
    EXPECT_EQ(Items(Cell(dialog, 0)), (QStringList{"", "Power unit 01 - A", "Power unit 01 - A"}));
    EXPECT_EQ(Items(Cell(dialog, 1)), (QStringList{"", "Power unit 02 - B"}));
    Pick(Cell(dialog, 1), 1);
    EXPECT_EQ(Cell(dialog, 1)->currentText(), "Power unit 02 - B");
    // Ok with row 1 still empty does nothing.
    Click(dialog, "ButtonOk");
    EXPECT_TRUE(dialog.isVisible());
    Pick(Cell(dialog, 0), 2);
    EXPECT_EQ(Items(Cell(dialog, 0)), (QStringList{"", "Power unit 01 - A", "Power unit 01 - A"}))
        << "its own choice and the other unit shown alike";
    Click(dialog, "ButtonOk");
  };
  EXPECT_EQ(Dialogs.RunMapping(Model, kTexts), TMappingResult::Ok);
  EXPECT_EQ(Ui.DialogsRun, 1);
  // The second of the two units shown alike was picked, and it pairs.
  EXPECT_EQ(Model.Pairs(), (std::vector<std::pair<int, int>>{{0, 2}, {1, 1}}));
}

TEST_F(MappingDialog, AClearedChoiceComesBackToTheOtherRows) {
  RowSize = {8, 8};
  Ui.Script = [](QDialog& dialog) {
    Pick(Cell(dialog, 0), 1);
    EXPECT_EQ(Items(Cell(dialog, 1)), (QStringList{"", "Power unit 01 - A"}))
        << "the first row's choice left the second row's list";
    Pick(Cell(dialog, 0), 0);
    EXPECT_EQ(Items(Cell(dialog, 1)), (QStringList{"", "Power unit 01 - A", "Power unit 01 - A"}));
    Click(dialog, "ButtonInterrompi");
  };
  EXPECT_EQ(Dialogs.RunMapping(Model, kTexts), TMappingResult::Cancel);
  EXPECT_TRUE(Model.Pairs().empty());
}

// A module of 6 channels and 2 moons is offered a 6/0 module of the file;
// one whose moons are missing is not offered.
TEST(MappingDialogOfDimmableLights, OffersAModuleWithTheSameChannelsOrMoons) {
  const std::vector<std::vector<std::optional<int>>> file{{6, 0}, {4, 4}, {4, 2}, {6, {}}};
  TPairingModel model([&file](int, int choice) {
    return files::SizeFits(file[static_cast<std::size_t>(choice)], {6, 2},
                           files::TSizeRule::AnyEqual);
  });
  model.AddRow("Dimmer 01", 0);
  model.AddChoice("6/0", 0);
  model.AddChoice("4/4", 1);
  model.AddChoice("4/2", 2);
  model.AddChoice("6/?", 3);
  TMappingDialog dialog(model, kTexts);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(Items(Cell(dialog, 0)), (QStringList{"", "6/0", "4/2"}));
}

// The sensor table of the probe test: what the mapping did to it.
class TRecordedTable final : public files::TProbeTable {
 public:
  int Entries() override { return 4; }
  void Exchange(int a, int b) override { Calls << QString("exchange %1 %2").arg(a).arg(b); }
  void Name(int entry, const QString& name) override {
    Calls << QString("name %1 %2").arg(entry).arg(name);
  }
  QStringList Calls;
};

// Two temperature probes on both sides and a pH probe in the file only: the
// rows are offered the file's temperature probes only.
TEST(SensorMappingDialog, OffersEachProbeTheFilesProbesOfItsKind) {
  TRecordedTable table;
  files::TProbeMapping mapping(table);
  QDomDocument document;
  ASSERT_TRUE(document.setContent(QStringLiteral(
      "<CustomData>"
      "<Probe><Index>2</Index><Type>0</Type><ProbeIndex>0</ProbeIndex><Name>Sump</Name></Probe>"
      "<Probe><Index>3</Index><Type>1</Type><ProbeIndex>1</ProbeIndex><Name>pH</Name></Probe>"
      "<Probe><Index>0</Index><Type>0</Type><ProbeIndex>2</ProbeIndex><Name>Tank</Name></Probe>"
      "</CustomData>")));
  mapping.AddFileProbes(0, document.documentElement());
  mapping.AddConnectedProbe({0, 1, 0, 0, 0, {}});
  mapping.AddConnectedProbe({0, 1, 0, 1, 1, {}});
  mapping.MatchUniqueKinds();
  TPairingModel model = mapping.MakeModel(
      [](const files::TDataSonda& probe) { return QString("Probe %1").arg(probe.Probe); },
      [](const files::TDataSonda& probe) { return probe.Name; });
  TScriptedUi ui;
  TProgramMappingDialogs dialogs(ui);
  ui.Script = [](QDialog& dialog) {
    EXPECT_NE(dialog.findChild<QLabel*>("LabelAnomalieSensori"), nullptr);
    EXPECT_EQ(Items(Cell(dialog, 0)), (QStringList{"", "Sump", "Tank"}));
    Pick(Cell(dialog, 0), 2);
    EXPECT_EQ(Items(Cell(dialog, 1)), (QStringList{"", "Sump"}));
    Pick(Cell(dialog, 1), 1);
    Click(dialog, "ButtonOk");
  };
  files::TMappingTexts texts = kTexts;
  texts.ExplanationName = "LabelAnomalieSensori";
  ASSERT_EQ(dialogs.RunMapping(model, texts), TMappingResult::Ok);
  mapping.MatchChosen(model);
  // Probe 0 (entry 0) took Tank, whose place was entry 0; probe 1 (entry 1)
  // took Sump, whose place was entry 2.
  EXPECT_EQ(table.Calls, (QStringList{"name 0 Tank", "exchange 1 2", "name 2 Sump"}));
  EXPECT_TRUE(mapping.ConnectedProbes().empty());
  ASSERT_EQ(mapping.FileProbes().size(), 1u);
  EXPECT_EQ(mapping.FileProbes()[0].Name, "pH");
}

}  // namespace
}  // namespace reefdesk::test
