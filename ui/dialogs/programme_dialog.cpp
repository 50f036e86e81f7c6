/*
 * Builds the frame around a programme dialog's own controls. The constructor creates the buttons
 * but leaves them out of the layout; a derived dialog adds its rows first and then calls Finish,
 * which places the buttons under them. OK closes the dialog only when AcceptInput returns true.
 */
#include "programme_dialog.h"

#include <QHBoxLayout>

#include "apply_captions.h"
#include "hydro_data_module.h"

namespace reefdesk {

TProgrammeDialog::TProgrammeDialog(QWidget* owner, THydroDataModule& module, const char* name)
    : QDialog(owner), FModule(module), FLayout(new QGridLayout(this)) {
  setObjectName(QString::fromLatin1(name));
  setModal(true);
  FOk = Make<QPushButton>("ButtonOk");
  FCancel = Make<QPushButton>("ButtonCancel");
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, [this] {
    if (AcceptInput()) accept();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TProgrammeDialog::Finish(const TCaptionTable& captions) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  FLayout->addLayout(buttons, FLayout->rowCount(), 0, 1, -1);
  // Captions are applied to controls that already exist, so they must be created before Finish.
  const QStringList missing =
      ApplyCaptions(*this, captions, TCaptionTexts(FModule.Translator.get()));
  Q_ASSERT(missing.isEmpty());
}

void TProgrammeDialog::SetWindowControls(QCheckBox& wholeDay,
                                         std::initializer_list<QWidget*> window) {
  FWholeDay = &wholeDay;
  FWindow = window;
  // toggled fires only on a change; a box already checked at this point hides nothing until
  // CheckGiornoInteroClick is called.
  connect(FWholeDay, &QCheckBox::toggled, this, [this] { CheckGiornoInteroClick(); });
}

void TProgrammeDialog::CheckGiornoInteroClick() {
  if (!FWholeDay) return;
  for (QWidget* control : FWindow) control->setVisible(!FWholeDay->isChecked());
}

TPageMessages TProgrammeDialog::Messages() const {
  return TPageMessages(FModule.Ui(), *FModule.Translator);
}

}  // namespace reefdesk
