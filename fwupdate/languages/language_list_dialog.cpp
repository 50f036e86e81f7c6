/*
 * Builds the widgets and layout of a dialog with a labelled list, taking object names and text
 * numbers from TDesign, so that derived classes only fill FList and add their own rules.
 */
#include "language_list_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "translator/translator.h"
#include "update_texts.h"

namespace reefdesk {

TLanguageListDialog::TLanguageListDialog(const TTranslator& translator, const TDesign& design,
                                         QWidget* parent)
    : QDialog(parent),
      FLabel(new QLabel(this)),
      FList(new QListWidget(this)),
      FOk(new QPushButton(this)) {
  setObjectName(QString::fromLatin1(design.Name));
  setWindowTitle(translator.GetString(design.Caption));
  FLabel->setObjectName(QString::fromLatin1(design.LabelName));
  FLabel->setWordWrap(true);
  FLabel->setText(translator.GetString(design.Label));
  FList->setObjectName(QString::fromLatin1(design.ListName));
  FOk->setObjectName(QStringLiteral("ButtonOk"));
  FOk->setText(translator.GetString(updates::texts::kOkButton));
  FOk->setDefault(true);
  // The dialog is the parent of the layout and the widgets and deletes them with itself.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FLabel);
  layout->addWidget(FList);
  layout->addWidget(FOk, 0, Qt::AlignRight);
  // accept ends in the virtual done, so a derived class that overrides done also governs this
  // button.
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace reefdesk
