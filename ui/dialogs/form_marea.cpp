/*
 * Lets the user pick two outputs from the same list for one entry of UsciteEffettoMarea. The
 * constructor creates the controls, fills both combos and selects the indexes LoadTideForm derives
 * from the stored record; AcceptInput turns the two indexes back into field writes for that same
 * entry.
 */
#include "form_marea.h"

#include <QLabel>

#include "hydro_data_module.h"
#include "output_combo.h"

namespace reefdesk {

namespace {

constexpr int kRefusalText = 237;
// Captions repeats this number for FormMarea, so the refusal box and the dialog share a caption;
// change both together.
constexpr int kFormCaption = 235;

}  // namespace

TFormMarea::TFormMarea(QWidget* owner, THydroDataModule& module, int entry)
    : TProgrammeDialog(owner, module, "FormMarea"), FEntry(entry) {
  auto* label = Make<QLabel>("LabelUsciteMarea");
  FEven = Make<QComboBox>("ComboMarea1");
  FOdd = Make<QComboBox>("ComboMarea2");
  FLayout->addWidget(label, 0, 0, 1, 2);
  FLayout->addWidget(FEven, 1, 0);
  FLayout->addWidget(FOdd, 1, 1);
  Finish(Captions());

  // Both lists are filled before an index is set, since an empty QComboBox has no entry to select.
  const int outputCount = static_cast<int>(module.NUscite->GetValue());
  FillOutputCombo(*FEven, module, outputCount);
  FillOutputCombo(*FOdd, module, outputCount);
  const auto record = outputs::TideRecordOf(
      outputs::ReadFields(*module.UsciteEffettoMarea, entry, outputs::tdTideFieldCount));
  const outputs::TTideForm form = outputs::LoadTideForm(record, outputCount);
  FEven->setCurrentIndex(form.Item1);
  FOdd->setCurrentIndex(form.Item2);
}

const TCaptionTable& TFormMarea::Captions() {
  static const TCaptionTable table = {Control("FormMarea", 235), Control("LabelUsciteMarea", 236),
                                      Control("ButtonOk", 184), Control("ButtonCancel", 185)};
  return table;
}

bool TFormMarea::AcceptInput() {
  const auto writes = outputs::TideWrites({FEven->currentIndex(), FOdd->currentIndex()});
  // An empty result means the pair of indexes was refused, and nothing has been written at that
  // point.
  if (!writes) {
    Messages().Refuse(kRefusalText, kFormCaption);
    return false;
  }
  const THourGlassCursor hourGlass(FModule.Ui());
  outputs::WriteFields(*FModule.UsciteEffettoMarea, FEntry, *writes);
  return true;
}

}  // namespace reefdesk
