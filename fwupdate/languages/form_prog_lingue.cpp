/*
 * Shows the library's languages as a check list and applies the limits of language_choice.h at two
 * moments: a check too many is undone as it is made, and done lets the dialog close only with a
 * permitted number. Signals of the list are blocked while the code itself adds or unchecks an
 * item, so the click handler answers the user's changes alone.
 */
#include "form_prog_lingue.h"

#include <QListWidget>

#include "language_choice.h"
#include "translator/translator.h"
#include "ui_service.h"
#include "update_texts.h"

namespace reefdesk {

namespace texts = updates::texts;

TFormProgLingue::TFormProgLingue(TUiService& ui, const TTranslator& translator, int kind,
                                 QWidget* parent)
    : TLanguageListDialog(translator,
                          {"FormProgLingue", texts::kChooseLanguagesCaption, "LabelSelLingue",
                           texts::kChooseLanguagesLabel, "CheckListBoxLingue"},
                          parent),
      FUi(ui),
      FTranslator(translator),
      FKind(kind) {
  connect(FList, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { CheckListBoxLingueClickCheck(item); });
}

void TFormProgLingue::AddLanguage(const QString& name, bool checked) {
  auto* item = new QListWidgetItem(name);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  // Languages added already checked are not held to the limit here; FormCloseQuery counts them on
  // closing.
  const QSignalBlocker filling(FList);
  FList->addItem(item);
}

std::vector<int> TFormProgLingue::CheckedLanguages() const {
  std::vector<int> checked;
  for (int i = 0; i < FList->count(); ++i)
    if (FList->item(i)->checkState() == Qt::Checked) checked.push_back(i);
  return checked;
}

// In QDialog, accept and reject both end here, so a refused close leaves the dialog open whichever
// way it was asked.
void TFormProgLingue::done(int result) {
  if (FormCloseQuery()) QDialog::done(result);
}

bool TFormProgLingue::FormCloseQuery() {
  const int checked = static_cast<int>(CheckedLanguages().size());
  if (updates::MayCloseLanguageChoice(checked, FKind)) return true;
  if (FKind == 0)
    FUi.ShowMessage(FTranslator.GetString(texts::kTwoLanguagesAtMost),
                    FTranslator.GetString(texts::kLanguagesCaption), TMessageIcon::Error);
  return false;
}

void TFormProgLingue::CheckListBoxLingueClickCheck(QListWidgetItem* item) {
  if (item == nullptr || item->checkState() != Qt::Checked) return;
  // The item is already counted when this runs: on kind 0 a third check makes 3, more than 2, and
  // is taken back.
  if (updates::TooManyLanguages(static_cast<int>(CheckedLanguages().size()), FKind)) {
    const QSignalBlocker undoing(FList);
    item->setCheckState(Qt::Unchecked);
  }
}

}  // namespace reefdesk
