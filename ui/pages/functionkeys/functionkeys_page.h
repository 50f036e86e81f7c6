// The controller's function keys: one tab per arrow key with its name, its
// activation mode and maximum time, and the grid of its actions (outlets
// switched, dimmable pumps and light channels set), which the key action
// dialog adds and changes. Name, mode and time are written as they are
// edited; the actions' commands rebuild the grid from the tables.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimeEdit>
#include <optional>

#include "key_action_model.h"
#include "page.h"

namespace reefdesk {

class TStringGrid;

class TFunctionKeyPage : public TPage {
 public:
  explicit TFunctionKeyPage(QWidget* parent = nullptr);

  // The key page's command: tab 0, no entry to select, the page filled.
  bool Open(int pageCode) override;

  // The picker's format by the controller's key layout.
  void TabTastiFunzioneShow();
  // Fills the page for the key of the selected tab.
  void TabControlTastiFunzioneChange();
  void EditNomeFunzioneEnter();
  void EditNomeFunzioneKeyDown();
  void EditNomeFunzioneExit();
  void EditNomeFunzioneKeyPress();
  void ComboAttivazioneChange();
  void TimeMaxDurationChange();
  void ActionKeyInsertExecute();
  void ActionKeyModifyExecute();
  void ActionKeyDuplicateExecute();
  void ActionKeyDeleteExecute();

  QTabBar& TabControlTastiFunzione() const { return *FTabs; }
  QLineEdit& EditNomeFunzione() const { return *FEditNome; }
  QComboBox& ComboAttivazione() const { return *FComboAttivazione; }
  QLabel& LabelTempoMassimo() const { return *FLabelTempoMassimo; }
  QTimeEdit& TimeMaxDuration() const { return *FTimeMaxDuration; }
  TStringGrid& StringGridTasti() const { return *FGrid; }
  QAction& PageAction(const char* name) const;
  // The entry to select after a refresh (model << 8 | row; -1 none).
  int KeyEntrySelection() const { return FKeyEntrySelection; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void BindHandlers();
  int Key() const { return FTabs->currentIndex(); }
  void StoreName();
  void ShowStoredTime();
  void FillEntries();
  void AddEntry(int object, const QString& device, const QString& state);
  // The grid's current entry object; -1 without entries.
  int CurrentEntry() const;
  bool IsDimmerRowOfKeyModel(int row, int model);
  bool DimmerUnitsPresent();
  // Runs the action dialog for the key on entry; the entry it stored, none
  // when cancelled.
  std::optional<TKeyActionEntry> RunDialog(const TKeyActionEntry& entry);
  // The first free UsciteShortCut row; -1 none.
  int FirstFreeOutletRow();

  QTabBar* FTabs = nullptr;
  QLineEdit* FEditNome = nullptr;
  QComboBox* FComboAttivazione = nullptr;
  QLabel* FLabelTempoMassimo = nullptr;
  QTimeEdit* FTimeMaxDuration = nullptr;
  TStringGrid* FGrid = nullptr;
  int FKeyEntrySelection = -1;
  bool FKeyNameTyped = false;
};

}  // namespace reefdesk
