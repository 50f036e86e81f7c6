/*
 * Lets the user take the newest library or an earlier one and returns its path. The constructor
 * fills the widgets from a list sorted oldest to newest: the last entry goes into the label, the
 * others into the list box in reverse. CheckUltimaVerClick keeps the label, the list and its
 * selection in step with the radio buttons, and GetSelectedLibrary turns the checked button and
 * the row back into an index of FLibraries.
 */
#include "form_selezione_firmware.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "translator/translator.h"
#include "update_texts.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;
constexpr const char* kTag = "Tag";

}  // namespace

TFormSelezioneFirmware::TFormSelezioneFirmware(const TTranslator& translator,
                                               std::vector<TUpdateFile> libraries, QWidget* parent)
    : QDialog(parent), FTranslator(translator), FLibraries(std::move(libraries)) {
  setObjectName(QStringLiteral("FormSelezioneFirmware"));
  setWindowTitle(translator.GetString(texts::kFirmwareChoiceCaption));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(translator.GetString(texts::kFirmwareChoiceLabel), this);
  label->setObjectName(QStringLiteral("LabelSelezionaFirmware"));
  layout->addWidget(label);
  FCheckUltimaVer = AddChoice("CheckUltimaVer", texts::kFirmwareLatest, 0);
  FLabelVersione = new QLabel(this);
  FLabelVersione->setObjectName(QStringLiteral("LabelVersione"));
  QFont large = FLabelVersione->font();
  large.setPointSize(large.pointSize() * 3 / 2);
  FLabelVersione->setFont(large);
  layout->addWidget(FLabelVersione);
  FCheckPrecedente = AddChoice("CheckPrecedente", texts::kFirmwareEarlier, 1);
  FListBoxPrecedenti = new QListWidget(this);
  FListBoxPrecedenti->setObjectName(QStringLiteral("ListBoxPrecedenti"));
  FListBoxPrecedenti->setEnabled(false);
  layout->addWidget(FListBoxPrecedenti);
  FCheckAltriFiles = AddChoice("CheckAltriFiles", texts::kFirmwareOtherFiles, 2);
  FCheckAltriFiles->setVisible(false);
  auto* ok = new QPushButton(translator.GetString(texts::kOkButton), this);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(translator.GetString(texts::kCancelButton), this);
  cancel->setObjectName(QStringLiteral("ButtonAnnulla"));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  const int count = static_cast<int>(FLibraries.size());
  // setChecked does not emit clicked, so CheckUltimaVerClick does not run here and the enabled
  // states are set by hand.
  FCheckUltimaVer->setChecked(true);
  if (count == 1) {
    FCheckPrecedente->setEnabled(false);
    FListBoxPrecedenti->setEnabled(false);
  }
  if (count >= 1) {
    FLabelVersione->setText(FormatLibraryVersion(count - 1));
    // Row 0 is the second newest: with four libraries, rows 0, 1 and 2 show the indices 2, 1 and
    // 0.
    for (int i = count - 2; i >= 0; --i) FListBoxPrecedenti->addItem(FormatLibraryVersion(i));
  } else {
    // Without a library the hidden third button is checked, which unchecks the first because radio
    // buttons of one parent exclude each other; GetSelectedLibrary then returns an empty path.
    FCheckAltriFiles->setChecked(true);
    FCheckUltimaVer->setEnabled(false);
    FCheckPrecedente->setEnabled(false);
    FLabelVersione->setVisible(false);
  }
}

// Adds to the dialog's own layout, so the constructor must create that first; the order of the
// calls is the order on screen.
QRadioButton* TFormSelezioneFirmware::AddChoice(const char* name, int text, int tag) {
  auto* button = new QRadioButton(FTranslator.GetString(text), this);
  button->setObjectName(QLatin1String(name));
  button->setProperty(kTag, tag);
  layout()->addWidget(button);
  connect(button, &QRadioButton::clicked, this, [this, button] { CheckUltimaVerClick(button); });
  return button;
}

void TFormSelezioneFirmware::CheckUltimaVerClick(QRadioButton* sender) {
  const int tag = sender->property(kTag).toInt();
  FLabelVersione->setEnabled(tag == 0);
  FListBoxPrecedenti->setEnabled(tag == 1);
  if (tag == 1) {
    // Clicking the button again keeps the row already picked; otherwise the second newest is
    // selected, so that confirming gives a path.
    if (FListBoxPrecedenti->currentRow() < 0 && FListBoxPrecedenti->count() > 0)
      FListBoxPrecedenti->setCurrentRow(0);
  } else {
    FListBoxPrecedenti->setCurrentRow(-1);
  }
}

QString TFormSelezioneFirmware::GetSelectedLibrary() const {
  const int count = static_cast<int>(FLibraries.size());
  if (FCheckUltimaVer->isChecked() && count > 0) return FLibraries.back().Path;
  // Undoes the reversed fill: with four libraries row 0 gives 4 - 0 - 2 = 2. Without a current
  // row, -1 would give 3, the newest, hence the test of the row below.
  const int index = count - FListBoxPrecedenti->currentRow() - 2;
  if (FCheckPrecedente->isChecked() && FListBoxPrecedenti->currentRow() >= 0 && index >= 0)
    return FLibraries[static_cast<std::size_t>(index)].Path;
  return {};
}

QString TFormSelezioneFirmware::FormatLibraryVersion(int index) const {
  const QFileInfo file(FLibraries.at(static_cast<std::size_t>(index)).Path);
  const QString name = file.fileName();
  // Takes ten characters after the first '#', or from the start of the name when there is none,
  // since indexOf then gives -1. "002015_abc" splits into 002, 015 and abc; the seventh character
  // is skipped.
  const QString version = name.mid(name.indexOf(QLatin1Char('#')) + 1, 10);
  const QString major = QString::number(DigitsValue(QStringView(version).mid(0, 3)));
  const QString minor = QString::number(DigitsValue(QStringView(version).mid(3, 3)));
  return major + QLatin1Char('.') + minor + QLatin1Char(' ') + version.mid(7, 3) +
         QStringLiteral("  ") + FTranslator.GetString(updates::texts::kFileDateOf) +
         QLatin1Char(' ') + QLocale().toString(file.lastModified().date(), QLocale::ShortFormat);
}

}  // namespace reefdesk
