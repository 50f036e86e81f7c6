// The power units: the tree TreeViewUP of the units and their outputs, and
// the inner page control PageControlUP (tabs hidden) with the unit sheet
// TabUP (name, output count, the output grid, the wave and tide effects) and
// the output sheet TabUPOut (name and timer programmes). The page keeps no
// copy of the configuration: it reads the data items each time it shows a
// value and writes every change through them at once.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <array>
#include <vector>

#include "TNumericEditEx.h"
#include "apply_captions.h"
#include "output_grid_rules.h"
#include "page.h"
#include "string_grid.h"

namespace reefdesk {

class TPowerUnitPage : public TPage {
 public:
  static constexpr int kPageCode = 1002;
  // Selected cells: pale yellow while the grid has the focus.
  static constexpr TColor kSelectionColor = 0xA8FFFF;

  explicit TPowerUnitPage(QWidget* parent = nullptr);

  // The window's cached texts, whose wave and tide prefixes name the tabs.
  void SetCachedTexts(const TCachedTexts& texts) { FCachedTexts = &texts; }
  bool Open(int pageCode) override;

  QStackedWidget& PageControlUP() { return *FPageControl; }
  QWidget& TabUP() { return *FTabUP; }
  QWidget& TabUPOut() { return *FTabUPOut; }
  QTreeWidget& TreeViewUP() { return *FTree; }
  TStringGrid& StringGridUscite() { return *FGrid; }
  TStringGrid& StringGridTimer() { return *FTimerGrid; }
  QMenu& PopupMenuUscite() { return *FPopupUscite; }
  QMenu& PopupMenuTimer() { return *FPopupTimer; }
  TNumericEditEx& EditNUscite() { return *FEditNUscite; }
  QTabBar& TabControlOnda() { return *FTabsOnda; }
  QTabBar& TabControlMarea() { return *FTabsMarea; }
  QAction& PageAction(const char* name) const;

  // ---- The tree and the unit sheet ----------------------------------------
  // Builds the tree from the controller's power-unit table and selects its
  // first unit.
  void ActionPotenzaExecute();
  void TreeViewUPChange();
  // Fills TabUP for the selected unit; the tabs to show of the wave and tide
  // lists (-1 the first).
  void ShowPowerUnit(int waveTab, int tideTab);
  void EditNomePUKeyPress();
  void EditNomeOutKeyPress();
  // OnEnter of EditNomePU and OnDataChange of the hidden NumericEditExRele:
  // nothing to do, as designed.
  void EditNomePUEnter() {}
  void NumericEditExReleDataChange() {}
  // Older units (firmware below 4) take 4 to 8 outputs after a question.
  void EditNUsciteDataChange(double& newValue, bool& abort);

  // ---- The output grid ------------------------------------------------------
  // The picture of a cell of columns 1 to 3, from the data items.
  powerunits::TCellPicture OutputCellPicture(int col, int row);
  powerunits::TBlackoutForm BlackoutForm();
  // The selected rows of the current column: top and bottom, -1 when none.
  int SelectionTop() const { return std::min(FAnchorRow, FGrid->Row()); }
  int SelectionBottom() const { return std::max(FAnchorRow, FGrid->Row()); }
  void PopupMenuUscitePopup();
  void ActionOutOnExecute() { ManualAction(powerunits::TManualAction::On); }
  void ActionOutOffExecute() { ManualAction(powerunits::TManualAction::Off); }
  void ActionOutRestoreExecute() { ManualAction(powerunits::TManualAction::Restore); }
  void ActionBlackOutModifyExecute();

  // ---- Wave and tide effects ----------------------------------------------
  void TabControlOndaChange();
  void TabControlMareaChange();
  enum class TEffectKind { Wave, Tide };
  void ActionOndaInsertExecute() { InsertEffect(TEffectKind::Wave); }
  void ActionOndaModifyExecute() { ModifyEffect(TEffectKind::Wave); }
  void ActionOndaDeleteExecute() { DeleteEffect(TEffectKind::Wave); }
  void ActionMareaInsertExecute() { InsertEffect(TEffectKind::Tide); }
  void ActionMareaModifyExecute() { ModifyEffect(TEffectKind::Tide); }
  void ActionMareaDeleteExecute() { DeleteEffect(TEffectKind::Tide); }

  // ---- The output sheet's timer programmes --------------------------------
  void ShowTimerPrograms(int entry);
  void ActionTimerInsertExecute();
  void ActionTimerDuplicateExecute();
  void ActionTimerModifyExecute();
  void ActionTimerDeleteExecute();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildUnitSheet();
  void BuildOutputSheet();
  void BuildEffectPanels(QWidget& sheet);
  QAction* AddAction(const char* name, void (TPowerUnitPage::*handler)());
  QPushButton* AddButton(QWidget& parent, const char* name, QAction& action);
  static TCaptionTable MakeCaptions();

  bool UnitSelected();
  int OutputCount();               // NUscite of the selected unit
  QString OutputName(int output);  // 0-based

  // The output grid.
  void DrawOutputCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state);
  powerunits::TOutputBits ReadOutputBits(int output);
  void ManualAction(powerunits::TManualAction action);
  void ChangeOutputBit(powerunits::TBitChange change, int output);
  // Makes (col, row) current with the selection anchored at anchor.
  void SelectCells(int col, int row, int anchor);
  bool GridMouse(QMouseEvent& event);
  bool GridKey(QKeyEvent& event);
  void PopupAtCell(QMenu& menu, TStringGrid& grid, int col, int row);
  void RepaintOutputs();

  // The effect tab lists.
  void FillEffectTabs(QTabBar& tabs, const std::vector<bool>& inUse, int requested, int prefix,
                      QAction& insert, QAction& modify, QAction& remove);
  // Per row of the kind's table: in use (listed), free for insertion.
  struct TEffectRows {
    std::vector<bool> InUse;
    std::vector<bool> Free;
  };
  TEffectRows EffectRows(TEffectKind kind);
  QTabBar& EffectTabs(TEffectKind kind) const;
  void RunEffectDialog(TEffectKind kind, int entry);
  // ShowPowerUnit with tab of the kind and the other kind's current tab.
  void ShowKeepingOtherTab(TEffectKind kind, int tab);
  void InsertEffect(TEffectKind kind);
  void ModifyEffect(TEffectKind kind);
  void DeleteEffect(TEffectKind kind);
  int CurrentTabEntry(const QTabBar& tabs) const;
  void SelectTabOfEntry(QTabBar& tabs, int entry);
  // An effect's output by name; text 238 for none, text 241 for the special
  // choice where it may stand.
  QString EffectOutputText(int stored, bool special = false);

  // The timer programmes.
  std::vector<int> TimerOutputFields();
  int CurrentTimerEntry() const;
  bool RunTimerDialog(int entry);

  const TCachedTexts* FCachedTexts = nullptr;
  QStackedWidget* FPageControl;
  QTreeWidget* FTree;
  QWidget* FTabUP;
  QWidget* FTabUPOut;
  QLineEdit* FEditNomePU = nullptr;
  QWidget* FPanelNUscite = nullptr;
  TNumericEditEx* FEditNUscite = nullptr;
  TNumericEditEx* FEditRele = nullptr;
  QWidget* FPanelUscite = nullptr;
  TStringGrid* FGrid = nullptr;
  QMenu* FPopupUscite = nullptr;
  // The grid's Tag: the outputs it shows; rows beyond are inert.
  int FShownOutputs = 0;
  int FAnchorRow = 1;
  QWidget* FPanelOnda = nullptr;
  QTabBar* FTabsOnda = nullptr;
  QWidget* FPanelMarea = nullptr;
  QTabBar* FTabsMarea = nullptr;
  QLineEdit* FEditNomeOut = nullptr;
  QWidget* FPanelProgOrari = nullptr;
  TStringGrid* FTimerGrid = nullptr;
  QMenu* FPopupTimer = nullptr;
};

}  // namespace reefdesk
