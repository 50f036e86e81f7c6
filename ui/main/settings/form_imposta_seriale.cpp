/*
 * Builds the port dialog, which reads and writes no settings itself: its caller sets the public
 * widgets before the run and reads them afterwards. The list position is the port number less one.
 * The check box decides through its toggled signal whether the list and its label are visible.
 */
#include "form_imposta_seriale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "apply_captions.h"

namespace reefdesk {

TFormImpostaSeriale::TFormImpostaSeriale(const TCaptionTexts& texts, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      CheckAutoDetect(new QCheckBox(this)),
      LabelCom(new QLabel(this)),
      ComboPorta(new QComboBox(this)),
      ButtonOk(new QPushButton(this)) {
  setObjectName("FormImpostaSeriale");
  CheckAutoDetect->setObjectName("CheckAutoDetect");
  LabelCom->setObjectName("LabelCom");
  ComboPorta->setObjectName("ComboPorta");
  ButtonOk->setObjectName("ButtonOk");

  // The position is what the caller stores, so the ports must stay in sequence from COM1: COM3 is
  // position 2.
  for (int port = 1; port <= kPortCount; ++port)
    ComboPorta->addItem(QStringLiteral("COM%1").arg(port));
  LabelCom->setBuddy(ComboPorta);
  ButtonOk->setDefault(true);

  auto* portRow = new QHBoxLayout;
  portRow->addWidget(LabelCom);
  portRow->addWidget(ComboPorta, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckAutoDetect);
  layout->addLayout(portRow);
  layout->addWidget(ButtonOk, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // OK is the only button: every way out, the close box and Esc included,
  // leaves with the choice made.
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(CheckAutoDetect, &QCheckBox::toggled, this, &TFormImpostaSeriale::CheckAutoDetectClick);
  // Detection is only the starting state; when the caller unticks the box, the signal connected
  // above brings up the list.
  CheckAutoDetect->setChecked(true);
  CheckAutoDetectClick();
  ApplyCaptions(*this, Captions(), texts);
}

// ComboPorta has no row, as its entries are filled in by the constructor and are the same in every
// language.
const TCaptionTable& TFormImpostaSeriale::Captions() {
  static const TCaptionTable table{Control("FormImpostaSeriale", 312),
                                   Control("CheckAutoDetect", 345), Control("LabelCom", 313),
                                   Control("ButtonOk", 184)};
  return table;
}

// Hiding the list keeps its selection, so the caller can still read a port while detection is on.
void TFormImpostaSeriale::CheckAutoDetectClick() {
  const bool byHand = !CheckAutoDetect->isChecked();
  LabelCom->setVisible(byHand);
  ComboPorta->setVisible(byHand);
}

}  // namespace reefdesk
