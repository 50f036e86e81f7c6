// TFormSelezionaLingua: the language the controller shows, among those just
// written.
#pragma once

#include <QStringList>

#include "language_list_dialog.h"

class TTranslator;

namespace reefdesk {

class TFormSelezionaLingua final : public TLanguageListDialog {
 public:
  // names: the languages written; the one named current (in any case) is
  // selected, else the first.
  TFormSelezionaLingua(const TTranslator& translator, const QStringList& names,
                       const QString& current, QWidget* parent = nullptr);
  // The selected language's position; 0 when none is selected.
  int SelectedIndex() const;
  // A double click chooses the language.
  void ListBoxLinguaDblClick();
};

}  // namespace reefdesk
