/*
 * Turns a key press into one character, lets the numeric rules judge it and applies the result to
 * a line edit.
 */
#include "TypedKey.h"

#include "NumberText.h"
#include "NumericRules.h"

#include <QLineEdit>

QChar TypedCharacter(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Backspace) return u'\b';
  const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  const bool typesLetter = event->key() >= Qt::Key_Space && event->key() <= Qt::Key_AsciiTilde;
  // Ctrl+V yields the control character, while Ctrl+Left yields null and stays with the edit's own
  // handling.
  if (shortcut) return typesLetter ? QChar(0x1A) : QChar();
  const QString text = event->text();
  return text.isEmpty() ? QChar() : text.front();
}

bool TypeNumericCharacter(QLineEdit& edit, const NumericRules& rules, QChar typed) {
  // selectionStart() is -1 without a selection, so the cursor position stands in.
  const int selectionStart = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
  const QChar accepted =
      rules.FilterCharacter(typed, edit.text(), selectionStart, edit.selectedText(),
                            UserDecimalSeparator(), UserThousandsSeparator());
  if (accepted.isNull()) return false;
  if (edit.isReadOnly()) return true;
  // Both calls remove the selected text first, if there is any.
  if (accepted == u'\b')
    edit.backspace();
  else
    edit.insert(QString(accepted));
  return true;
}
