/*
 * Edits one outlet assignment of a sensor programme. MakeModel turns the module's unit tables into
 * a list of units with outlet captions, and the combos work by index into that list. The
 * constructor asks the model for the starting choice, fills the outlet combo through ComboUPChange
 * and selects the stored values. OK collects the indexes with Choice, has the model check them,
 * and stores the Uscita and Programma values the model computes from them.
 */
#include "form_sensore_a.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "apply_captions.h"
#include "caption_texts.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "page_messages.h"
#include "sensor_fields.h"
#include "sensor_kinds.h"

namespace reefdesk {

namespace {

using namespace sensor_fields;

// The names given here are the ones Captions() lists, so the two must stay in step. The parent
// owns the widget and deletes it.
template <typename T>
T* Named(const char* name, QWidget* parent) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Runs in the constructor's initialiser list, before the controls exist; being static, it works
// from its arguments alone.
TSensorOutletModel TFormSensoreA::MakeModel(THydroDataModule& module, int program) {
  std::vector<TOutletUnit> units;
  const int slaves = LoadedElementCount(*module.IdentificativiSlave);
  const int entries = LoadedElementCount(*module.DefinizioneCiabatte);
  for (int entry = 0; entry < entries; ++entry) {
    const int address = static_cast<int>(module.GetPowerUnitField(entry, false));
    // A unit whose address is not below the number of loaded slaves is left out. Positions in the
    // list can therefore differ from entry numbers: if entry 1 is skipped, entry 2 sits at index
    // 1, which is why each unit carries its own entry.
    if (address >= slaves) continue;
    TOutletUnit unit{
        entry, module.FormatPowerUnitName(module.GetDeviceName(address, 0), entry), {}};
    const int outlets = static_cast<int>(module.GetPowerUnitField(entry, true));
    // Name 0 of a device is that of the unit itself, so outlet 0 reads name 1, outlet 1 reads name
    // 2 and so on.
    for (int outlet = 0; outlet < outlets; ++outlet)
      unit.Outlets.push_back(OutletCaption(outlet, module.GetDeviceName(address, outlet + 1)));
    units.push_back(std::move(unit));
  }
  return TSensorOutletModel(std::move(units), program,
                            !sensors::IsDigitalSensorKind(module.FSensorKind));
}

TFormSensoreA::TFormSensoreA(THydroDataModule& module, int program, int entry, QWidget* parent)
    : QDialog(parent), FModule(module), FEntry(entry), FModel(MakeModel(module, program)) {
  setObjectName(QStringLiteral("FormSensoreA"));
  auto* form = new QFormLayout;
  auto* heading = Named<QLabel>("LabelDefPresa", this);
  FComboUP = Named<QComboBox>("ComboUP", this);
  FComboUscita = Named<QComboBox>("ComboUscita", this);
  FLabelAttivazione = Named<QLabel>("LabelAttivazione", this);
  FComboAttivazione = Named<QComboBox>("ComboAttivazione", this);
  FComboLivello = Named<QComboBox>("ComboLivello", this);
  form->addRow(Named<QLabel>("LabelUP", this), FComboUP);
  form->addRow(Named<QLabel>("LabelPresa", this), FComboUscita);
  form->addRow(FLabelAttivazione, FComboAttivazione);
  form->addRow(Named<QLabel>("LabelStatoPresa", this), FComboLivello);
  FButtonOk = Named<QPushButton>("ButtonOk", this);
  FButtonAnnulla = Named<QPushButton>("ButtonAnnulla", this);
  FButtonOk->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addWidget(FButtonAnnulla);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(form);
  layout->addLayout(buttons);
  ApplyCaptions(*this, Captions(), TCaptionTexts(module.Translator.get()));

  FComboAttivazione->setVisible(FModel.Measuring());
  FLabelAttivazione->setVisible(FModel.Measuring());
  for (const TOutletUnit& unit : FModel.Units()) FComboUP->addItem(unit.Caption, unit.Entry);
  // With no unit to choose, the outlet controls and OK are disabled, which leaves the cancel
  // button as the way out.
  if (!FModel.HasUnits()) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{FComboUscita, FComboLivello, FComboAttivazione, FButtonOk})
      control->setEnabled(false);
  } else {
    const TOutletChoice start = FModel.InitialChoice(
        static_cast<int>(module.UsciteProgrammiSensori->GetVectorField(entry, kProgramma)),
        static_cast<int>(module.UsciteProgrammiSensori->GetVectorField(entry, kUscita)),
        LoadedElementCount(*module.ProgrammiUscite));
    // The unit is selected first, then its outlets are filled in, and then the stored outlet is
    // selected. ComboUPChange clears the outlet combo and goes back to its first item, so calling
    // it later would lose the stored outlet.
    FComboUP->setCurrentIndex(start.Unit);
    ComboUPChange();
    FComboUscita->setCurrentIndex(start.Outlet);
    FComboLivello->setCurrentIndex(start.SwitchItem);
    FComboAttivazione->setCurrentIndex(start.ActionItem);
  }
  // activated is emitted when the user picks an item, not on setCurrentIndex, which is why the
  // constructor calls ComboUPChange itself.
  connect(FComboUP, &QComboBox::activated, this, [this] { ComboUPChange(); });
  connect(FButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(FButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

const TCaptionTable& TFormSensoreA::Captions() {
  static const TCaptionTable table{Control("FormSensoreA", 283),
                                   Control("LabelDefPresa", 284),
                                   Control("LabelUP", 285),
                                   Control("LabelPresa", 365),
                                   Control("LabelAttivazione", 286),
                                   Control("LabelStatoPresa", 289),
                                   Items("ComboAttivazione", {287, 288}),
                                   Items("ComboLivello", {290, 291}),
                                   Control("ButtonOk", 184),
                                   Control("ButtonAnnulla", 185)};
  return table;
}

void TFormSensoreA::ComboUPChange() {
  FComboUscita->clear();
  const int unit = FComboUP->currentIndex();
  // With no unit selected the index is -1, and the outlet list stays empty.
  if (unit < 0 || unit >= static_cast<int>(FModel.Units().size())) return;
  for (const QString& outlet : FModel.Units()[static_cast<std::size_t>(unit)].Outlets)
    FComboUscita->addItem(outlet);
  FComboUscita->setCurrentIndex(0);
}

// Unit and outlet may be -1 when nothing is selected and go to IsComplete that way. The two other
// indexes are raised to 0, so a combo without a selection counts as its first item.
TOutletChoice TFormSensoreA::Choice() const {
  return {FComboUP->currentIndex(), FComboUscita->currentIndex(),
          std::max(FComboLivello->currentIndex(), 0),
          std::max(FComboAttivazione->currentIndex(), 0)};
}

void TFormSensoreA::ButtonOkClick() {
  const TOutletChoice choice = Choice();
  if (!FModel.IsComplete(choice)) {
    TPageMessages(FModule.Ui(), *FModule.Translator).Refuse(292, 283);
    return;
  }
  {
    // The inner block ends the hour-glass object's life before accept() closes the dialog.
    const THourGlassCursor hourGlass(FModule.Ui());
    FModule.UsciteProgrammiSensori->SetVectorField(FEntry, kUscita, FModel.Uscita(choice));
    FModule.UsciteProgrammiSensori->SetVectorField(FEntry, kProgramma, FModel.Programma(choice));
  }
  accept();
}

}  // namespace reefdesk
