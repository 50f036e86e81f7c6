/*
 * Shows the progress of loading or saving, with one row for each phase. SetMode chooses the
 * wording, SetPhase moves the arrow to a row and highlights its label, and EndPhase replaces the
 * arrow with a done or failed picture. FPhase links the last two, so EndPhase marks whichever row
 * SetPhase chose last. Each of the three finishes in KeepResponsive, which lets the window repaint
 * between the caller's steps.
 */
#include "form_carica_dati.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "translator/translator.h"

namespace reefdesk {

namespace {

constexpr int kPictureSize = 32;

// Phase is the key that finds the row, while the position in kRows is the place on screen, so rows
// can be reordered without touching phase numbers.
struct TPhaseDesign {
  int Phase;
  const char* Image;
  const char* Label;
  int LoadText;
  int SaveText;
};

// From the top: controller, power units, sensors, pumps, SMS module,
// dimmable lights, Ethernet module, dimmable pumps.
constexpr std::array<TPhaseDesign, 8> kRows{{
    {files::lphController, "ImageController", "LabelController", 199, 888},
    {files::lphPowerUnits, "ImageUP", "LabelUP", 200, 889},
    {files::lphSensors, "ImageSensor", "LabelSensor", 201, 890},
    {files::lphPumpUnits, "ImagePump", "LabelPump", 624, 891},
    {files::lphSmsModule, "ImageSMS", "LabelSMS", 756, 893},
    {files::lphDimmerLights, "ImageDimmerLuce", "LabelDimmerLuce", 1053, 1054},
    {files::lphEthernetModule, "ImageEthernet", "LabelEthernet", 625, 892},
    {files::lphDimmerPumps, "ImageDimmerPompe", "LabelDimmerPompe", 963, 964},
}};

constexpr int kLoadCaption = 65;
constexpr int kLoadHeading = 198;
constexpr int kSaveCaption = 67;
constexpr int kSaveHeading = 894;

QPixmap Picture(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(kPictureSize, kPictureSize);
}

}  // namespace

TFormCaricaDati::TFormCaricaDati(TTranslator& translator, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowMinMaxButtonsHint),
      FTranslator(translator),
      FHeading(new QLabel(this)),
      FCurrent(new QLabel(this)),
      FError(new QLabel(this)),
      FGrid(new QGridLayout) {
  setObjectName(QStringLiteral("FormCaricaDati"));
  // Set before the window is first shown. It keeps input from the program's other windows while
  // KeepResponsive is processing events.
  setWindowModality(Qt::ApplicationModal);
  FHeading->setObjectName(QStringLiteral("LabelAttesaCarica"));
  FHeading->setWordWrap(true);
  QFont bold = FHeading->font();
  bold.setBold(true);
  FHeading->setFont(bold);
  FCurrent->setObjectName(QStringLiteral("ImageCurrent"));
  FCurrent->setPixmap(Picture(QStyle::SP_ArrowRight));
  FCurrent->setFixedSize(kPictureSize, kPictureSize);
  FCurrent->hide();
  FError->setObjectName(QStringLiteral("ImageError"));
  FError->setPixmap(Picture(QStyle::SP_MessageBoxCritical));
  // Hidden and not placed in the grid: the label serves as the store of the failure picture that
  // EndPhase copies.
  FError->hide();
  for (int i = 0; i < kPhases; ++i) {
    const TPhaseDesign& design = kRows[static_cast<std::size_t>(i)];
    TPhaseRow& row = Row(design.Phase);
    // SetPhase needs this to put the arrow in the right grid row, as the phase number does not
    // give it.
    row.GridRow = i;
    row.Image = new QLabel(this);
    row.Image->setObjectName(QString::fromLatin1(design.Image));
    row.Image->setFixedSize(kPictureSize, kPictureSize);
    row.Image->hide();
    row.Label = new QLabel(this);
    row.Label->setObjectName(QString::fromLatin1(design.Label));
    FGrid->addWidget(row.Image, i, 0);
    FGrid->addWidget(row.Label, i, 1);
  }
  // Hidden pictures take no space in a layout, so without this width the labels would shift
  // sideways as pictures come and go.
  FGrid->setColumnMinimumWidth(0, kPictureSize);
  FGrid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FHeading);
  layout->addLayout(FGrid);
  layout->addStretch();
  resize(478, 423);
  // Gives the window its load wording at once, without going through SetMode and so without
  // changing FMode.
  ApplyTexts(files::lpmLoad);
}

void TFormCaricaDati::ApplyTexts(int mode) {
  const bool save = mode == files::lpmSave;
  setWindowTitle(FTranslator.GetString(save ? kSaveCaption : kLoadCaption));
  FHeading->setText(FTranslator.GetString(save ? kSaveHeading : kLoadHeading));
  for (const TPhaseDesign& design : kRows) {
    Row(design.Phase)
        .Label->setText(FTranslator.GetString(save ? design.SaveText : design.LoadText));
  }
}

void TFormCaricaDati::SetMode(int mode) {
  if (mode == FMode) return;
  FMode = mode;
  // Another mode value keeps the present wording but is still remembered and clears the last
  // result.
  if (mode == files::lpmLoad || mode == files::lpmSave) ApplyTexts(mode);
  FCurrent->show();
  FLastResult.reset();
  KeepResponsive();
}

// A phase out of range or already current is ignored, so repeated calls do not wipe a result
// picture that EndPhase has put in the row.
void TFormCaricaDati::SetPhase(int phase) {
  if (phase == FPhase || phase < 1 || phase > kPhases) return;
  // All rows go back to the window's own font and palette first, so that only one label is
  // highlighted.
  for (TPhaseRow& row : FRows) {
    row.Label->setFont(font());
    row.Label->setPalette(palette());
  }
  TPhaseRow& row = Row(phase);
  // Adding a widget that is already in the grid moves it, so one arrow serves all rows. It shares
  // the cell with the row's picture, which is therefore hidden.
  FGrid->addWidget(FCurrent, row.GridRow, 0);
  row.Image->hide();
  QPalette hot = row.Label->palette();
  hot.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
  row.Label->setPalette(hot);
  FCurrent->show();
  FPhase = phase;
  FLastResult.reset();
  KeepResponsive();
}

// Before any phase is set there is no row to mark; the arrow is still hidden and the result
// recorded. The label's highlight stays until the next SetPhase.
void TFormCaricaDati::EndPhase(bool done) {
  if (FPhase >= 1 && FPhase <= kPhases) {
    QLabel* image = Row(FPhase).Image;
    image->setPixmap(done ? Picture(QStyle::SP_DialogApplyButton) : FError->pixmap());
    image->setProperty("failed", !done);
    image->show();
  }
  FCurrent->hide();
  FLastResult = done;
  KeepResponsive();
}

// Showing comes first, so a window hidden by Close returns with the next step. Processing events
// can run other handlers before this returns, so callers must have their state in order.
bool TFormCaricaDati::KeepResponsive() {
  show();
  QCoreApplication::processEvents();
  return true;
}

// Only hides the window; the object and its rows stay usable.
void TFormCaricaDati::Close() { hide(); }

// The window has no parent, so no Qt parent will delete it. The same object is passed for both
// arguments of Set.
void TProgramLoadProgressWindows::Make(files::TLoadProgressReference& reference) {
  auto* window = new TFormCaricaDati(FTranslator);
  window->show();
  reference.Set(window, window);
}

}  // namespace reefdesk
