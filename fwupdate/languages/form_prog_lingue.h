// TFormProgLingue: the languages of the library to write into the
// controller, as a check list; it closes only with a number the controller
// takes (language_choice.h).
#pragma once

#include <vector>

#include "language_list_dialog.h"

class QListWidgetItem;
class TTranslator;

namespace reefdesk {

class TUiService;

class TFormProgLingue final : public TLanguageListDialog {
 public:
  // kind: the controller's hardware kind high nibble.
  TFormProgLingue(TUiService& ui, const TTranslator& translator, int kind,
                  QWidget* parent = nullptr);

  void AddLanguage(const QString& name, bool checked);
  // The list positions of the checked items, in list order.
  std::vector<int> CheckedLanguages() const;

  // Every way of closing asks the rule first.
  void done(int result) override;
  // The rule: true when the dialog may close; tells the basic controller's
  // user why not.
  bool FormCloseQuery();
  // Takes back a check beyond the controller's limit.
  void CheckListBoxLingueClickCheck(QListWidgetItem* item);

 private:
  TUiService& FUi;
  const TTranslator& FTranslator;
  int FKind;
};

}  // namespace reefdesk
