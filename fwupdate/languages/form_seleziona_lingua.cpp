/*
 * Offers the written languages with the controller's earlier one selected; a double click accepts
 * as OK does, and the caller reads SelectedIndex after the dialog has closed.
 */
#include "form_seleziona_lingua.h"

#include <QListWidget>

#include "translator/translator.h"
#include "update_texts.h"

namespace reefdesk {

namespace texts = updates::texts;

TFormSelezionaLingua::TFormSelezionaLingua(const TTranslator& translator, const QStringList& names,
                                           const QString& current, QWidget* parent)
    : TLanguageListDialog(translator,
                          {"FormSelezionaLingua", texts::kActiveLanguageCaption,
                           "LabelSelezionaLingua", texts::kActiveLanguageLabel, "ListBoxLingua"},
                          parent) {
  FList->addItems(names);
  int earlier = 0;
  // Running from the end lets the first match win: if positions 1 and 2 both match, 1 remains.
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i)
    if (names[i].compare(current, Qt::CaseInsensitive) == 0) earlier = i;
  FList->setCurrentRow(earlier);
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { ListBoxLinguaDblClick(); });
}

// currentRow is -1 without a selection, which becomes 0.
int TFormSelezionaLingua::SelectedIndex() const { return std::max(FList->currentRow(), 0); }

void TFormSelezionaLingua::ListBoxLinguaDblClick() { accept(); }

}  // namespace reefdesk
