// The message boxes of the pages, their texts and captions given as text
// numbers of the current language, shown through the UI service so that
// tests answer them: refusals with the error icon, questions Yes/No with the
// question icon, deletions with No as the default button.
#pragma once

#include <QString>

#include "ui_service.h"

class QWidget;
class TTranslator;

namespace reefdesk {

class TPageMessages {
 public:
  TPageMessages(TUiService& ui, const TTranslator& translator) : FUi(ui), FTranslator(translator) {}

  // Text number in the current language (its design text when missing).
  QString Text(int number) const;
  // Text number with argument in place of its first "%s".
  QString Composed(int number, const QString& argument) const;

  // An error box that refuses what the user asked.
  void Refuse(int text, int caption) const { Refuse(Text(text), caption); }
  void Refuse(const QString& text, int caption) const;
  // A box with icon and an OK button.
  void Show(const QString& text, int caption, TMessageIcon icon) const;
  // A Yes/No question; true for Yes.
  bool Ask(int text, int caption) const { return Ask(Text(text), caption); }
  bool Ask(const QString& text, int caption) const;
  // A Yes/No question with No as the default button (deletions, risky
  // changes), run through the service as a modal dialog; true for Yes.
  bool AskDefaultNo(int text, int caption) const { return AskDefaultNo(Text(text), caption); }
  bool AskDefaultNo(const QString& text, int caption) const;
  // An input box with caption and prompt (text numbers) through the UI
  // service; value is its start text and, on OK, what the user typed. True
  // on OK.
  bool InputQuery(int caption, int prompt, QString& value) const;

  TUiService& Ui() const { return FUi; }

 private:
  TUiService& FUi;
  const TTranslator& FTranslator;
};

}  // namespace reefdesk
