/*
 * Looks up texts by number and passes the boxes to the UI service, which returns the answer. Plain
 * messages and questions go through ShowMessage, while the question that defaults to No and the
 * input box are built here as dialogs and run through RunModal.
 */
#include "page_messages.h"

#include <QInputDialog>
#include <QMessageBox>

#include "caption_texts.h"

namespace reefdesk {

QString TPageMessages::Text(int number) const { return UiText(FTranslator, number); }

QString TPageMessages::Composed(int number, const QString& argument) const {
  return UiComposedText(FTranslator, number, argument);
}

void TPageMessages::Refuse(const QString& text, int caption) const {
  Show(text, caption, TMessageIcon::Error);
}

void TPageMessages::Show(const QString& text, int caption, TMessageIcon icon) const {
  FUi.ShowMessage(text, Text(caption), icon);
}

bool TPageMessages::Ask(const QString& text, int caption) const {
  return FUi.ShowMessage(text, Text(caption), TMessageIcon::Question, TMessageButtons::YesNo) ==
         TMessageResult::Yes;
}

bool TPageMessages::AskDefaultNo(const QString& text, int caption) const {
  // A box of its own, run as a modal dialog: the service's message boxes
  // leave the default button to the platform.
  QMessageBox box(QMessageBox::Question, Text(caption), text, QMessageBox::Yes | QMessageBox::No);
  box.setObjectName(QStringLiteral("QuestionDefaultNo"));
  box.setDefaultButton(QMessageBox::No);
  // The result is compared with the Yes button's value, so any other way of ending the box counts
  // as No.
  return FUi.RunModal(box) == QMessageBox::Yes;
}

bool TPageMessages::InputQuery(int caption, int prompt, QString& value) const {
  QInputDialog dialog;
  dialog.setObjectName(QStringLiteral("InputQuery"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(Text(caption));
  dialog.setLabelText(Text(prompt));
  dialog.setTextValue(value);
  // The caller's value is written only after acceptance, so a cancelled dialog leaves it as it
  // was. An accepted empty text still returns true.
  if (FUi.RunModal(dialog) != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

}  // namespace reefdesk
