/*
 * Builds the proxy dialog in code, fills it from the settings and writes it back on OK. The
 * constructor names the widgets, lays them out, connects the signals, loads the values and applies
 * the captions, in that order. The proxy box drives the visibility of the host and port rows
 * through CheckProxyClick. Only ButtonOkClick writes to the settings, so Cancel has nothing to
 * undo.
 */
#include "form_imposta_internet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TNumericEdit.h"
#include "apply_captions.h"
#include "registry/kry_registry_data.h"

namespace reefdesk {

// Members are initialised in the order the class declares them, so GroupConnessione must stay
// declared before the widgets that take it as parent. The settings are held by reference and must
// outlive the dialog.
TFormImpostaInternet::TFormImpostaInternet(TKryRegistryData& settings, const TCaptionTexts& texts,
                                           QWidget* parent)
    : QDialog(parent, Qt::Tool),
      GroupConnessione(new QGroupBox(this)),
      CheckProxy(new QCheckBox(GroupConnessione)),
      LabelProxyHost(new QLabel(GroupConnessione)),
      EditProxyHost(new QLineEdit(GroupConnessione)),
      LabelProxyPort(new QLabel(GroupConnessione)),
      EditProxyPort(new TNumericEdit(GroupConnessione)),
      CheckPasvMode(new QCheckBox(GroupConnessione)),
      LabelPasvDetails(new QLabel(GroupConnessione)),
      ButtonOk(new QPushButton(this)),
      ButtonAnnulla(new QPushButton(this)),
      settings_(settings) {
  // The names set here are the keys used in Captions, so a change to one needs the same change in
  // the other.
  setObjectName("FormImpostaInternet");
  GroupConnessione->setObjectName("GroupConnessione");
  CheckProxy->setObjectName("CheckProxy");
  LabelProxyHost->setObjectName("LabelProxyHost");
  EditProxyHost->setObjectName("EditProxyHost");
  LabelProxyPort->setObjectName("LabelProxyPort");
  EditProxyPort->setObjectName("EditProxyPort");
  CheckPasvMode->setObjectName("CheckPasvMode");
  LabelPasvDetails->setObjectName("LabelPasvDetails");
  ButtonOk->setObjectName("ButtonOk");
  ButtonAnnulla->setObjectName("ButtonAnnulla");

  EditProxyHost->setMaxLength(kMaxHostLength);
  EditProxyPort->SetPrecision(1);
  EditProxyPort->SetLimit(1, kMaxProxyPort);
  EditProxyPort->SetValidation(false);
  LabelProxyHost->setBuddy(EditProxyHost);
  LabelProxyPort->setBuddy(EditProxyPort);
  CheckPasvMode->hide();
  LabelPasvDetails->hide();
  ButtonOk->setDefault(true);

  auto* proxyRows = new QFormLayout;
  proxyRows->addRow(LabelProxyHost, EditProxyHost);
  proxyRows->addRow(LabelProxyPort, EditProxyPort);
  auto* group = new QVBoxLayout(GroupConnessione);
  group->addWidget(CheckProxy);
  group->addLayout(proxyRows);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonAnnulla);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupConnessione);
  layout->addLayout(buttons);
  // The dialog follows its size hint, so it shrinks or grows as the proxy rows are hidden or
  // shown, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(CheckProxy, &QCheckBox::toggled, this, &TFormImpostaInternet::CheckProxyClick);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormImpostaInternet::ButtonOkClick);
  connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);

  CheckProxy->setChecked(settings_.GetIntData("UseProxy") != 0);
  // A new check box is unchecked, so loading a stored 0 changes nothing and emits no toggled
  // signal. Without this direct call the rows would then stay visible.
  CheckProxyClick();
  // From its own value, so that OK stores back what was stored.
  CheckPasvMode->setChecked(settings_.GetIntData("Passive") != 0);
  // The length limit set above applies here too: a stored name longer than 100 characters is cut
  // to its first 100.
  EditProxyHost->setText(settings_.GetStringData("ProxyName"));
  EditProxyPort->SetInt(settings_.GetIntData("ProxyPort"));
  ApplyCaptions(*this, Captions(), texts);
}

const TCaptionTable& TFormImpostaInternet::Captions() {
  static const TCaptionTable table{
      Control("FormImpostaInternet", 334), Control("GroupConnessione", 335),
      Control("CheckProxy", 336),          Control("LabelProxyHost", 337),
      Control("LabelProxyPort", 338),      Control("CheckPasvMode", 339),
      Control("LabelPasvDetails", 340),    Control("ButtonOk", 184),
      Control("ButtonAnnulla", 185)};
  return table;
}

void TFormImpostaInternet::CheckProxyClick() {
  const bool proxy = CheckProxy->isChecked();
  // The list type is spelled out because labels and edits have different pointer types, from which
  // no common one would be deduced.
  for (QWidget* row : std::initializer_list<QWidget*>{LabelProxyHost, EditProxyHost, LabelProxyPort,
                                                      EditProxyPort}) {
    row->setVisible(proxy);
  }
}

// Host and port are stored even with the proxy box off, since hiding the rows keeps their
// contents; switching the proxy on again later brings them back. The values are written before
// accept() ends the modal run.
void TFormImpostaInternet::ButtonOkClick() {
  settings_.SetIntData("Passive", CheckPasvMode->isChecked() ? 1 : 0);
  settings_.SetIntData("UseProxy", CheckProxy->isChecked() ? 1 : 0);
  settings_.SetStringData("ProxyName", EditProxyHost->text());
  settings_.SetIntData("ProxyPort", EditProxyPort->GetInt());
  accept();
}

}  // namespace reefdesk
