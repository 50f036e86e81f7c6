/*
 * Asks the user which model an undetected unit is and hands the answer back through the caller's
 * integer. That integer works both ways: the constructor reads it as a page code to pick the sheet
 * to show, and a product button overwrites it with the value in its "Tag" property. The two
 * controller buttons also end the dialog with a result of their own, while the communication and
 * dosing buttons store their value and leave it open.
 */
#include "form_scelta_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "hydro_data_module.h"
#include "translator/translator.h"
#include "update_texts.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;
constexpr const char* kTag = "Tag";

// The tag is the page code the constructor compares with the choice. The layout is made here
// because the pictures and AddProduct add to sheet->layout(); the tab caption stays empty until
// the translated texts are set.
QWidget* AddSheet(QTabWidget* pages, const char* name, int tag) {
  auto* sheet = new QWidget(pages);
  sheet->setObjectName(QLatin1String(name));
  sheet->setProperty(kTag, tag);
  new QHBoxLayout(sheet);
  pages->addTab(sheet, QString());
  return sheet;
}

}  // namespace

// Keeps the pointer, so the caller's integer must outlive the dialog.
TFormSceltaController::TFormSceltaController(THydroDataModule& module, int* choice, QWidget* parent)
    : QDialog(parent), FChoice(choice), FPageControlProdotti(new QTabWidget(this)) {
  setObjectName(QStringLiteral("FormSceltaController"));
  setWindowTitle(QStringLiteral("PROCEDURA DI EMERGENZA! - Scelta modello dispositivo"));
  setStyleSheet(QStringLiteral("QDialog { background-color: #FFFBF0; }"));
  auto* layout = new QVBoxLayout(this);
  auto* absent = new QLabel(QStringLiteral("CONTROLLER NON RILEVATO"), this);
  absent->setObjectName(QStringLiteral("LabelControllerAssente"));
  auto* explanation = new QLabel(this);
  explanation->setObjectName(QStringLiteral("LabelNonDefinito1"));
  explanation->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* warning = new QLabel(this);
  warning->setObjectName(QStringLiteral("LabelNonDefinito2"));
  warning->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
  for (QLabel* label : {absent, explanation, warning}) {
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  FPageControlProdotti->setObjectName(QStringLiteral("PageControlProdotti"));
  layout->addWidget(FPageControlProdotti);
  QWidget* controllers = AddSheet(FPageControlProdotti, "TabController", 0);
  QWidget* communication = AddSheet(FPageControlProdotti, "TabComunicazione", 1);
  QWidget* dosing = AddSheet(FPageControlProdotti, "TabDosimetriche", 2);
  for (const char* picture : {"ImageKTR010", "ImageKTR020"}) {
    auto* image = new QLabel(controllers);
    image->setObjectName(QLatin1String(picture));
    controllers->layout()->addWidget(image);
  }
  // The results 6 and 7 differ from QDialog's Rejected (0) and Accepted (1), so the caller can
  // tell the two controllers from each other and from leaving.
  QPushButton* ktr010 =
      AddProduct(controllers, "ButtonKTR010", "Tank Controller (KTR010)", kResultYes);
  QPushButton* ktr020 =
      AddProduct(controllers, "ButtonKTR020", "Tank Controller Advance (KTR020)", kResultNo);
  QPushButton* ktr030 = AddProduct(communication, "ButtonKTR030", "Ethernet Module (KTR030)", 0);
  QPushButton* ktr040 = AddProduct(communication, "ButtonKTR040", "SMS Module (KTR040)", 0);
  QPushButton* ktr050 = AddProduct(dosing, "ButtonKTR050", "Dosing Pumps (KTR050)", 0);
  auto* leave = new QPushButton(QStringLiteral("Esci"), this);
  leave->setObjectName(QStringLiteral("Button1"));
  layout->addWidget(leave);
  connect(leave, &QPushButton::clicked, this, &QDialog::reject);

  // The range is checked first because the loop at the end would hide every sheet for a code that
  // no tag matches, such as 5.
  if (*FChoice < 0 || *FChoice > 1) {
    *FChoice = 1;
    return;
  }
  const TTranslator& translator = *module.Translator;
  setWindowTitle(translator.GetString(texts::kModelChoiceCaption));
  explanation->setText(translator.GetString(texts::kModelChoiceExplanation));
  warning->setText(translator.GetString(texts::kModelChoiceWarning));
  FPageControlProdotti->setTabText(0, translator.GetString(texts::kControllerSheet));
  FPageControlProdotti->setTabText(1, translator.GetString(texts::kCommunicationSheet));
  FPageControlProdotti->setTabText(2, translator.GetString(texts::kDosingSheet));
  ktr010->setProperty(kTag, module.Master->GetModel());
  // Both controllers share the model; the advanced one names its hardware too.
  ktr020->setProperty(kTag, kAdvancedControllerChoice);
  ktr030->setProperty(kTag, module.ModuloEthernet->GetModel());
  ktr040->setProperty(kTag, module.ModuloSMS->GetModel());
  ktr050->setProperty(kTag, module.Pompa->GetModel());
  // With a choice of 1 the sheet at index 1 stays visible and becomes current, while 0 and 2 are
  // hidden.
  for (int i = 0; i < FPageControlProdotti->count(); ++i) {
    const bool chosen = FPageControlProdotti->widget(i)->property(kTag).toInt() == *FChoice;
    FPageControlProdotti->setTabVisible(i, chosen);
    if (chosen) FPageControlProdotti->setCurrentIndex(i);
  }
}

QPushButton* TFormSceltaController::AddProduct(QWidget* sheet, const char* name,
                                               const char* caption, int result) {
  auto* button = new QPushButton(QLatin1String(caption), sheet);
  button->setObjectName(QLatin1String(name));
  sheet->layout()->addWidget(button);
  // The choice is stored before done() ends the dialog, so the caller finds the value ready when
  // it gets the result. A result of 0 means the dialog stays open.
  connect(button, &QPushButton::clicked, this, [this, button, result] {
    ButtonKTR010Click(button);
    if (result != 0) done(result);
  });
  return button;
}

// Replaces the page code the dialog was opened with; while the dialog stays open, the last click
// counts.
void TFormSceltaController::ButtonKTR010Click(QPushButton* sender) {
  *FChoice = sender->property(kTag).toInt();
}

}  // namespace reefdesk
