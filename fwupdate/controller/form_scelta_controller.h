// TFormSceltaController: the emergency choice of a unit's model, for a unit
// whose boot loader does not know which application it runs.
#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace reefdesk {

class THydroDataModule;

class TFormSceltaController final : public QDialog {
 public:
  // The results of the two controller buttons; "Esci" rejects.
  static constexpr int kResultYes = 6;
  static constexpr int kResultNo = 7;
  // The value the advanced controller's button gives: the controller's model
  // with the advanced hardware kind in its low byte, which the update takes
  // to the advanced controller's library.
  static constexpr int kAdvancedControllerChoice = 0x0120;

  // choice: the page code (0 controllers, 1 communication modules, 2 dosing
  // pumps) on entry, the chosen value on exit; a code outside 0..1 becomes 1
  // and prepares nothing else.
  TFormSceltaController(THydroDataModule& module, int* choice, QWidget* parent = nullptr);

  // Every product button: its value becomes the choice.
  void ButtonKTR010Click(QPushButton* sender);

 private:
  QPushButton* AddProduct(QWidget* sheet, const char* name, const char* caption, int result);

  int* FChoice;
  QTabWidget* FPageControlProdotti;
};

}  // namespace reefdesk
