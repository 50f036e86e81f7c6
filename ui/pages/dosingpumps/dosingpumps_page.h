// TabPompe: the dosing-pump units and their pumps in the tree TreeViewPompe,
// and the inner page control PageControlPompe (tabs hidden) with the unit
// sheet TabDispositiviPompe (its name) and the pump sheet TabUscitaPompa
// (name, manual dose, enabling, and the programmes in StringGridPompe with
// their dialog). The page keeps no copy of the configuration: it reads the
// unit's items each time it fills and writes every change through them.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

#include "TNumericEditEx.h"
#include "dosing_rows.h"
#include "page.h"
#include "string_grid.h"

namespace reefdesk {

class TDosingPumpPage : public TPage {
 public:
  explicit TDosingPumpPage(QWidget* parent = nullptr);

  bool Open(int pageCode) override;

  QStackedWidget& PageControlPompe() { return *FPageControl; }
  QWidget& TabDispositiviPompe() { return *FTabUnit; }
  QWidget& TabUscitaPompa() { return *FTabPump; }
  QTreeWidget& TreeViewPompe() { return *FTree; }
  TStringGrid& StringGridPompe() { return *FGrid; }
  QMenu& PopupMenuPompe() { return *FPopup; }
  TNumericEditEx& EditManuale() { return *FEditManuale; }
  QLineEdit& EditNomePompa() { return *FEditNomePompa; }
  QLineEdit& EditNomeOutPompa() { return *FEditNomeOutPompa; }
  QAction& PageAction(const char* name) const;

  // The row of ProgrammiPompe to select after a refill, -1 none.
  int PumpProgramSelection = -1;

  void ActionPompeExecute();
  void TreeViewPompeChange();
  void EditNomePompaKeyPress();
  void EditNomeOutPompaKeyPress();
  void ButtonEseguiManualeClick();
  void ActionPumpInsertExecute();
  void ActionPumpModifyExecute();
  void ActionPumpDeleteExecute();
  void ActionPumpDuplicateExecute();
  void ActionPumpEnableExecute();
  // The pump count's edit on the hidden PanelNumeroPompe: nothing to do.
  void EditUscitePompaDataChange() {}
  // Fills the pump sheet's programme side, selecting table row.
  void ShowPumpPrograms(int row);
  void ShowPumpEnableState();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildUnitSheet();
  void BuildPumpSheet();
  QAction* AddAction(const char* name, void (TDosingPumpPage::*handler)());
  static TCaptionTable MakeCaptions();

  int PumpCount();
  // The selected pump's element (0-based) in items with one element per
  // pump; -1 when the pump lies outside item.
  int PumpElement(TMsBaseData& item);
  std::vector<int> RowPumpBytes();
  int CurrentProgramRow() const;
  // The programme dialog on row; true on OK.
  bool RunProgrammeDialog(int row, const std::optional<dosing::TDosingRow>& start = std::nullopt);
  QString PumpNodeText(int pump, const QString& name) const;

  QStackedWidget* FPageControl;
  QTreeWidget* FTree;
  QWidget* FTabUnit;
  QWidget* FTabPump;
  QLineEdit* FEditNomePompa = nullptr;
  QWidget* FPanelNumeroPompe = nullptr;
  TNumericEditEx* FEditUscitePompa = nullptr;
  QLineEdit* FEditNomeOutPompa = nullptr;
  TNumericEditEx* FEditManuale = nullptr;
  QPushButton* FButtonEseguiManuale = nullptr;
  QWidget* FPanelProgPompe = nullptr;
  TStringGrid* FGrid = nullptr;
  QMenu* FPopup = nullptr;
};

}  // namespace reefdesk
