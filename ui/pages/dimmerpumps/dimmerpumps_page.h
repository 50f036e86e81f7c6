// TabDimmerPompe: the dimmable-pump units in the tree TreeViewDimmerPompa,
// and the working sheet TabDispositiviDimmerPompa of the inner page control
// PageControlDimmerPompa (tabs hidden): the unit's and pumps' names, each
// pump's mode and manual power, and the programmes of all units, one tab per
// programme, with insert, delete and modify through the programme editor.
// Programmes are edited in the data module's cache and written back to every
// unit in one go; the pump rows write a manual level as soon as it is chosen.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTreeWidget>
#include <array>
#include <vector>

#include "page.h"
#include "pump_program_grid.h"
#include "pump_row_rules.h"
#include "string_grid.h"

namespace reefdesk {

class TFormGraficoPompeD;

// The power edit of a pump row with its up-down arrows: a step is refused
// and handed to the page, which decides the value.
class TPumpPowerEdit : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  std::function<void(bool up)> OnStep;
  void stepBy(int steps) override {
    if (OnStep && steps != 0) OnStep(steps > 0);
  }
};

class TDimmerPumpPage : public TPage {
 public:
  static constexpr int kPumpRows = 4;

  explicit TDimmerPumpPage(QWidget* parent = nullptr);

  bool Open(int pageCode) override;

  QStackedWidget& PageControlDimmerPompa() { return *FPageControl; }
  QTreeWidget& TreeViewDimmerPompa() { return *FTree; }
  QLineEdit& EditNomeDimmerPompa() { return *FEditNome; }
  QLineEdit& EditPompaName(int row) { return *FRows.at(static_cast<std::size_t>(row)).Name; }
  QComboBox& ComboPompaMode(int row) { return *FRows.at(static_cast<std::size_t>(row)).Mode; }
  TPumpPowerEdit& EditPompaPercentage(int row) {
    return *FRows.at(static_cast<std::size_t>(row)).Power;
  }
  QTabBar& TabControlProgrammiPompeD() { return *FTabs; }
  TStringGrid& StringGridDimmerPompe() { return *FGrid; }
  const TPumpProgramGridRows& GridRows() const { return FGridRows; }
  QAction& PageAction(const char* name) const;

  // The remembered manual percentage of pump slot of the selected unit.
  int RememberedPower(int pump);

  void ActionDimmerPompeExecute();
  void TreeViewDimmerPompaChange();
  void TabDispositiviDimmerPompaShow() { RefreshDimmablePumpPage(kNoProgram); }
  void TabImpostazioniPompaShow() { RefreshDimmablePumpPage(kNoProgram); }
  void EditNomeDimmerPompaKeyPress();
  void EditPompaNameKeyPress(int row);
  void ComboPompaModeChange(int row);
  void StorePower(int row);
  void UpDownPompaPercentageChangingEx(int row, bool up);
  void TabControlProgrammiPompeDChange();
  void StringGridDimmerPompeSelectCell(int gridRow);
  void ActionDimmerPompaInsertExecute();
  void ActionDimmerPompaDeleteExecute();
  void ActionDimmerPompaModifyExecute();
  // Bound to no control, or empty as designed.
  void TabControlProgrammiPompeDDrawTab() {}
  void ActionDimmerPompeManualExecute() {}
  void SpeedButtonPompaDONClick() {}

  // Fills the page for the selected unit, showing program (255: keep or the
  // first).
  void RefreshDimmablePumpPage(int program);
  // Rebuilds the tabs and shows program; the first record shown, 255 none.
  int RefreshPumpProgramTabs(int program);
  void UpdatePumpProgramPanel();

  static constexpr int kNoProgram = 255;

 private:
  struct TPumpRow {
    QLabel* Label = nullptr;
    QLineEdit* Name = nullptr;
    QComboBox* Mode = nullptr;
    TPumpPowerEdit* Power = nullptr;
    QLabel* Percent = nullptr;
    dimmerpumps::TPowerLimits Limits;  // the edit's minimum and maximum
  };

  void BuildWorkingSheet();
  void BuildPumpRow(QWidget& group, int row);
  void BuildProgramArea(QWidget& sheet);
  static TCaptionTable MakeCaptions();
  dimmerpumps::TPowerLimits UnitLimits();
  int PumpCount();
  int ShownProgram() const;
  std::uint8_t& Remembered(int pump);
  void DrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected,
                bool focused);
  // The editor on program; true on OK.
  bool RunEditor(int mode, const QString& caption, int program);
  // Writes the cache to the units with the wait window shown.
  void WriteProgramsWaiting();
  void AfterProgramChange(int program);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QStackedWidget* FPageControl;
  QTreeWidget* FTree;
  QWidget* FTabDispositivi;
  QWidget* FTabPompa;
  QLineEdit* FEditNome = nullptr;
  QWidget* FGroupPompe = nullptr;
  std::array<TPumpRow, kPumpRows> FRows;
  QTabBar* FTabs = nullptr;
  QWidget* FPanelProg = nullptr;
  TStringGrid* FGrid = nullptr;
  QLabel* FDa = nullptr;
  QLabel* FA = nullptr;
  QLabel* FGiornoIntero = nullptr;
  QWidget* FPanelInvalid = nullptr;
  TPumpProgramGridRows FGridRows;
  // Eight remembered manual percentages per unit instance of DimmerPompe.
  std::vector<std::array<std::uint8_t, 8>> FDimmerPumpManualMemory;
  std::uint8_t FNoMemory = 0;
};

}  // namespace reefdesk
