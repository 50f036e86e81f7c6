/*
 * Puts a bold, word-wrapped question above a row of three buttons made by one local helper, each
 * of which ends the dialog through done() with its own result; nothing is deleted here.
 */
#include "form_fasi_non_valide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "caption_texts.h"

namespace reefdesk {

TFormFasiNonValide::TFormFasiNonValide(const TTranslator& translator, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormFasiNonValide"));
  setWindowTitle(UiText(translator, 874));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(UiText(translator, 873), this);
  label->setObjectName(QStringLiteral("LabelSequenzaNonValida"));
  label->setWordWrap(true);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  layout->addWidget(label);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name, const QString& text, int result) {
    auto* pushButton = new QPushButton(text, this);
    pushButton->setObjectName(QString::fromLatin1(name));
    // With auto-default off, Enter does not press the focused button, so a deletion takes a click
    // or the space bar; Escape still closes the dialog with Rejected.
    pushButton->setAutoDefault(false);
    connect(pushButton, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons->addWidget(pushButton);
  };
  button("ButtonDeleteSequenza", UiText(translator, 826), kDeleteSequence);
  button("ButtonDeleteFasi", UiText(translator, 875), kDeleteSteps);
  button("ButtonAnnulla", UiText(translator, 185), QDialog::Rejected);
  layout->addLayout(buttons);
}

}  // namespace reefdesk
