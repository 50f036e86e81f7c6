// One action slot (A1-A4) of the complex-programme editor: its selector of
// targets, whose item objects tell the action kind, and its page control
// with a page per kind (an outlet, a dose, a dimmable pump, a dimmable-light
// channel, the alarm). It fills itself with defaults or from the row its
// selector's tag names while FillingControls is raised, and stores itself at
// its table's cursor when the programme is saved.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>

#include "xy_condition_slot.h"
#include "xy_program_rules.h"

namespace reefdesk {

// The write cursors of the action tables during a save.
struct TActionCursors {
  int Outlets = -1;
  int Dosing = -1;
  int DimmerPumps = -1;
  int DimmerLights = -1;
};

class TXYActionSlot : public QObject {
 public:
  TXYActionSlot(int slot, QWidget* parent);

  QWidget& Panel() { return *FPanel; }
  QStackedWidget& PageControl() { return *FPageControl; }
  QComboBox& ComboBoxA() { return *FComboBoxA; }
  QComboBox& ComboUscita() { return *FComboUscita; }
  QComboBox& ComboLivello() { return *FComboLivello; }
  QComboBox& ComboPompa() { return *FComboPompa; }
  QSpinBox& EditDosatura() { return *FEditDosatura; }
  QTimeEdit& TimeIntervallo() { return *FTimeIntervallo; }
  QComboBox& ComboPompaD() { return *FComboPompaD; }
  QSpinBox& EditPotenza() { return *FEditPotenza; }
  QComboBox& ComboLuceD() { return *FComboLuceD; }
  QSpinBox& EditPotenzaLuce() { return *FEditPotenzaLuce; }
  QComboBox& ComboPotenzaLuce() { return *FComboPotenzaLuce; }
  QComboBox& ComboAllarme() { return *FComboAllarme; }

  int Row() const { return FRow; }
  void SetRow(int row) { FRow = row; }
  xyprograms::TActionTarget Target() const;

  void Attach(const TSlotContext& context) { FContext = &context; }
  void CopyItems(const QComboBox& from);

  void ComboBoxAChange();
  void ComboLuceDChange();
  void ResetColours();
  // Stores the slot at its kind's cursor, which moves on when stored.
  TSlotResult Save(TActionCursors& cursors);

 private:
  void CreateControls(int slot, QWidget* parent);
  void Mark(QWidget& control);
  bool RowIn(TMsBaseData& table) const;
  void FillOutlet(int unit);
  void FillDosing(int unit);
  void FillDimmerPump(int unit);
  void FillDimmerLight(int unit);
  void FillAlarm();

  const TSlotContext* FContext = nullptr;
  int FRow = -1;
  QWidget* FPanel = nullptr;
  QComboBox* FComboBoxA = nullptr;
  QStackedWidget* FPageControl = nullptr;
  QComboBox* FComboUscita = nullptr;
  QComboBox* FComboLivello = nullptr;
  QComboBox* FComboPompa = nullptr;
  QSpinBox* FEditDosatura = nullptr;
  QTimeEdit* FTimeIntervallo = nullptr;
  QComboBox* FComboPompaD = nullptr;
  QSpinBox* FEditPotenza = nullptr;
  QComboBox* FComboLuceD = nullptr;
  QSpinBox* FEditPotenzaLuce = nullptr;
  QLabel* FLabelPercPotenzaLuce = nullptr;
  QComboBox* FComboPotenzaLuce = nullptr;
  QComboBox* FComboAllarme = nullptr;
};

}  // namespace reefdesk
