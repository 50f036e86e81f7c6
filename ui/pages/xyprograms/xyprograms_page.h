// The complex (XY) programmes: the list ListBoxProgrammiXY of the programmes
// in use and the editor PanelProgrammaComplesso of the selected one, with its
// condition and action slots, its maximum activation time and (up to
// firmware 7.00) its validity window. Insert, delete, lock and save work on
// the controller's programme tables; a save sends each table that changes
// in one transfer, or nothing at all when a check or an editor refuses.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <array>
#include <memory>
#include <vector>

#include "page.h"
#include "xy_action_slot.h"
#include "xy_condition_slot.h"

namespace reefdesk {

class TXYProgramPage : public TPage {
 public:
  static constexpr int kConditionSlots = 3;
  static constexpr int kActionSlots = 4;

  explicit TXYProgramPage(QWidget* parent = nullptr);

  // The window's state of a connection: the slots the controller's layout
  // has and the curve buffers of the condition slots, which outlive the page's
  // use of them.
  void AttachProgramState(const int& conditionSlots, const int& actionSlots,
                          std::array<std::vector<double>, 3>& curveBuffers);

  bool Open(int pageCode) override;

  // Rebuilds the page after a programme lock changed, keeping the programme
  // selected in the list and loading it again.
  void ReloadKeepingSelection();

  void TabProgrammiXYShow();
  void ListBoxProgrammiXYClick();
  void ActionProgramMultipleInsertExecute();
  void ActionProgramMultipleDeleteExecute();
  void ActionProgramMultipleSaveExecute();
  void ActionProgramMultipleLockUnlockExecute();
  // Frees the programme's word, its rows of every table (each table in one
  // transfer) and the curve rows of the loaded conditions; false for an
  // index outside the slots.
  bool DeleteXYProgram(int program);
  void CheckMaxTempoClick();
  void CheckGiornoInteroXYClick();
  void ResetXYColours();

  QListWidget& ListBoxProgrammiXY() { return *FListBoxProgrammiXY; }
  QWidget& PanelProgrammaComplesso() { return *FPanelProgrammaComplesso; }
  TXYConditionSlot& Condition(int slot) { return *FConditions.at(static_cast<std::size_t>(slot)); }
  TXYActionSlot& Action(int slot) { return *FActions.at(static_cast<std::size_t>(slot)); }
  QCheckBox& CheckMaxTempo() { return *FCheckMaxTempo; }
  QSpinBox& EditMaxTempo() { return *FEditMaxTempo; }
  QComboBox& ComboUnitaTempoMax() { return *FComboUnitaTempoMax; }
  QCheckBox& CheckGiornoInteroXY() { return *FCheckGiornoInteroXY; }
  QTimeEdit& TimeInizioXY() { return *FTimeInizioXY; }
  QTimeEdit& TimeFineXY() { return *FTimeFineXY; }
  QLabel& ImageLock() { return *FImageLock; }
  QToolButton& ButtonMultipleLock() { return *FButtonMultipleLock; }
  QAction& PageAction(const char* name) const;

 private:
  void CreateControls();
  void BindHandlers();
  bool Newer();
  int ConditionCount() const;
  int ActionCount() const;
  int ProgramSlots();
  int SelectedProgram() const;
  void FillSelectors();
  void LoadConditions(int program);
  void LoadActions(int program);
  void ShowLock(int program);
  // The save's checks and writes; false when refused or failed.
  void SaveProgram(int program);
  bool WriteProgram(int program, const xyprograms::TXYSaveCounts& counts);

  const int* FConditionSlots = nullptr;
  const int* FActionSlots = nullptr;
  std::array<std::vector<double>, 3>* FCurveBuffers = nullptr;
  std::unique_ptr<TSlotContext> FContext;
  QListWidget* FListBoxProgrammiXY = nullptr;
  QWidget* FPanelProgrammaComplesso = nullptr;
  std::vector<TXYConditionSlot*> FConditions;
  std::vector<TXYActionSlot*> FActions;
  QWidget* FPanelMaxTempo = nullptr;
  QCheckBox* FCheckMaxTempo = nullptr;
  QSpinBox* FEditMaxTempo = nullptr;
  QComboBox* FComboUnitaTempoMax = nullptr;
  QWidget* FPanelTempoDiXY = nullptr;
  QCheckBox* FCheckGiornoInteroXY = nullptr;
  QLabel* FLabelDaXY = nullptr;
  QLabel* FLabelAXY = nullptr;
  QTimeEdit* FTimeInizioXY = nullptr;
  QTimeEdit* FTimeFineXY = nullptr;
  QLabel* FImageLock = nullptr;
  QToolButton* FButtonMultipleLock = nullptr;
};

}  // namespace reefdesk
