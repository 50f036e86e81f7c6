/*
 * Shows the progress of an update as a column of step rows with an arrow, a bar and a tick or
 * error mark. A flow picks the rows with SetMode, then for each step calls SetStep, reports
 * progress and closes it with EndStep; FStep links these calls. The flow must set FTotal before it
 * reports progress. It works without returning to the event loop, so each of these calls ends in
 * PumpMessages, which repaints the window.
 */
#include "form_aggiorna.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "hydro_data_module.h"
#include "progress_count.h"
#include "update_texts.h"

namespace reefdesk {

namespace {

namespace texts = updates::texts;

constexpr int kPictureSize = 16;
constexpr int kRowHeight = 26;
// Step n lies at 56 + (n - 1) x 26, so step 3 is at 108; SetStep moves the arrow and the bar to
// the row's own position.
constexpr int kFirstRowTop = 56;
constexpr int kImageLeft = 16;
constexpr int kLabelLeft = 44;
constexpr int kLabelWidth = 250;
constexpr int kBarLeft = 300;
constexpr int kBarWidth = 150;
constexpr int kBarHeight = 14;
constexpr int kBesideGap = 16;
// The highlight of a running step's label.
const QColor kHotLight(0, 102, 204);

struct TStepDesign {
  const char* Image;
  const char* Label;
  int Text;  // 0: set by the mode
};

// Indexed by step - 1, so the order here is the numbering that SetStep takes.
constexpr std::array<TStepDesign, TFormAggiorna::kSteps> kStepDesigns{{
    {"ImageLoading", "LabelLoading", texts::kStepLoading},
    {"ImageFirmware", "LabelFirmware", texts::kStepFirmware},
    {"ImageReconnect", "LabelReconnect", texts::kStepReconnect},
    {"ImageDownloading", "LabelDownloading", texts::kStepDownloading},
    {"ImageLanguage", "LabelLanguage", 0},
    {"ImageSelecting", "LabelSelecting", texts::kStepSelecting},
}};

QPixmap Picture(QStyle::StandardPixmap which) {
  return QApplication::style()->standardIcon(which).pixmap(kPictureSize, kPictureSize);
}

QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// The window is the parent of its labels, bar and button and deletes them. The flags leave out a
// close button. SetStep and SetMode pump messages, so the window is already shown when the
// constructor ends.
TFormAggiorna::TFormAggiorna(THydroDataModule& module)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FModule(module),
      FHeader(MakeLabel(this, "LabelAttesaAggiornamento")),
      FCurrent(MakeLabel(this, "ImageCurrent")),
      FError(MakeLabel(this, "ImageError")),
      FBar(new QProgressBar(this)),
      FPercent(MakeLabel(this, "LabelPercentualeAggiornamento")),
      FLanguageCounter(MakeLabel(this, "LabelCurrentLanguage")),
      FDeviceNumber(MakeLabel(this, "LabelNumDisp")),
      FCancel(new QPushButton(this)) {
  setObjectName(QStringLiteral("FormAggiorna"));
  QPalette cream = palette();
  cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
  setPalette(cream);
  setAutoFillBackground(true);
  setFixedSize(480, kFirstRowTop + kSteps * kRowHeight + 70);

  QFont bold = FHeader->font();
  bold.setBold(true);
  FHeader->setFont(bold);
  FHeader->setWordWrap(true);
  FHeader->setGeometry(kImageLeft, 8, width() - 2 * kImageLeft, 40);
  for (int step = 1; step <= kSteps; ++step) {
    const TStepDesign& design = kStepDesigns[static_cast<std::size_t>(step - 1)];
    const int top = kFirstRowTop + (step - 1) * kRowHeight;
    TStepRow& row = Row(step);
    row.Image = MakeLabel(this, design.Image);
    row.Image->setGeometry(kImageLeft, top, kPictureSize, kPictureSize);
    row.Image->setPixmap(Picture(QStyle::SP_DialogApplyButton));
    row.Image->hide();
    row.Label = MakeLabel(this, design.Label);
    row.Label->setGeometry(kLabelLeft, top, kLabelWidth, kPictureSize + 2);
  }
  FCurrent->setPixmap(Picture(QStyle::SP_ArrowRight));
  FCurrent->resize(kPictureSize, kPictureSize);
  FCurrent->hide();
  // Kept hidden as the store of the error picture, which EndStep copies into a row.
  FError->setPixmap(Picture(QStyle::SP_MessageBoxCritical));
  FError->hide();
  FBar->setObjectName(QStringLiteral("ProgressBarAggiornamento"));
  FBar->setRange(0, 100);
  FBar->setTextVisible(false);
  FBar->setGeometry(kBarLeft, kFirstRowTop, kBarWidth, kBarHeight);
  FBar->hide();
  FPercent->setText(QStringLiteral("0%"));
  FPercent->setGeometry(kBarLeft, kFirstRowTop + kBesideGap, kBarWidth, kPictureSize);
  FPercent->hide();
  FLanguageCounter->setText(QStringLiteral("(1 di 1)"));
  FLanguageCounter->hide();
  FDeviceNumber->setGeometry(kImageLeft, height() - 60, kLabelWidth, kPictureSize + 2);
  FDeviceNumber->hide();
  // No flow offers cancelling: the button stays hidden.
  FCancel->setObjectName(QStringLiteral("ButtonAnnulla"));
  FCancel->setGeometry(width() - 100, height() - 36, 84, 26);
  FCancel->hide();

  ApplyTexts();
  SetStep(1);
  SetMode(kModeController);
}

void TFormAggiorna::ApplyTexts() {
  const TTranslator& t = *FModule.Translator;
  FHeader->setText(t.GetString(texts::kWaitHeader));
  for (int step = 1; step <= kSteps; ++step) {
    const int text = kStepDesigns[static_cast<std::size_t>(step - 1)].Text;
    // A text of 0 is skipped, because SetMode gives that row its label.
    if (text != 0) Row(step).Label->setText(t.GetString(text));
  }
  FCancel->setText(t.GetString(texts::kCancelButton));
  FOfText = t.GetString(texts::kLanguageCounterOf);
}

bool TFormAggiorna::SetMode(int mode) {
  struct TModeDesign {
    bool Reconnect, Language, Selecting;
    int LanguageText, Caption;  // 0: unchanged
  };
  // Indexed by the mode, so the rows must keep the order of the kMode constants. A 0 keeps what an
  // earlier mode set, at first the constructor's.
  static constexpr std::array<TModeDesign, 7> kModes{{
      {true, true, true, texts::kStepLanguages, texts::kCaptionController},
      {false, false, false, 0, texts::kCaptionPumpUnits},
      {false, true, false, texts::kStepWebFileSystem, texts::kCaptionEthernet},
      {false, true, false, texts::kStepLanguages, texts::kCaptionSms},
      {false, false, false, 0, 0},
      {false, false, false, 0, texts::kCaptionDimmerPumps},
      {false, false, false, 0, texts::kCaptionDimmerLights},
  }};
  if (mode < 0 || mode >= static_cast<int>(kModes.size())) return PumpMessages();
  const TModeDesign& design = kModes[static_cast<std::size_t>(mode)];
  const TTranslator& t = *FModule.Translator;
  Row(3).Label->setVisible(design.Reconnect);
  Row(kLanguageStep).Label->setVisible(design.Language);
  Row(6).Label->setVisible(design.Selecting);
  // The sensor units' update shows neither loading nor downloading.
  Row(1).Label->setVisible(mode != kModeSensorUnits);
  Row(4).Label->setVisible(mode != kModeSensorUnits);
  if (design.LanguageText != 0) Row(kLanguageStep).Label->setText(t.GetString(design.LanguageText));
  if (design.Caption != 0) setWindowTitle(t.GetString(design.Caption));
  return PumpMessages();
}

void TFormAggiorna::ResetStepFonts() {
  for (TStepRow& row : FRows) row.Label->setPalette(palette());
  FLanguageCounter->setPalette(palette());
  FLanguageCounter->hide();
}

bool TFormAggiorna::SetStep(int n) {
  // Asking for the current step again is no restart: bar, arrow and marks stay as they are.
  if (n == FStep || n < 0 || n > kSteps) return PumpMessages();
  ResetStepFonts();
  if (n == 0) {
    for (TStepRow& row : FRows) row.Image->hide();
    FCurrent->hide();
    FBar->hide();
    FBar->setValue(0);
    FPercent->hide();
    FPercent->setText(QStringLiteral("0%"));
    FStep = 0;
    return PumpMessages();
  }
  TStepRow& row = Row(n);
  QPalette hot = row.Label->palette();
  hot.setColor(QPalette::WindowText, kHotLight);
  FCurrent->move(row.Image->pos());
  row.Image->hide();
  row.Label->setPalette(hot);
  FBar->move(kBarLeft, row.Label->y());
  if (n == kLanguageStep) {
    FLanguageCounter->setPalette(hot);
    // The counter starts 16 pixels after the label's text: with text 100 wide it begins at 44 +
    // 100 + 16 = 160. Until SetLanguageCounter is called it reads "(1 di 1)".
    FLanguageCounter->setGeometry(
        row.Label->x() + row.Label->fontMetrics().horizontalAdvance(row.Label->text()) + kBesideGap,
        row.Label->y(), kBarLeft - kBesideGap - row.Label->x(), row.Label->height());
    FLanguageCounter->show();
  }
  FBar->setVisible(n == 2 || n == kLanguageStep);
  FCurrent->show();
  FPercent->move(kBarLeft, FBar->y() + kBesideGap);
  // isVisibleTo tells whether the bar would show once the window does, so it also works while the
  // window is still hidden.
  FPercent->setVisible(FBar->isVisibleTo(this));
  FBar->setValue(0);
  FStep = n;
  return PumpMessages();
}

bool TFormAggiorna::EndStep(bool ok) {
  if (FStep == 0) return PumpMessages();
  QLabel* image = Row(FStep).Image;
  // The tick itself is overwritten and nothing sets it back, so a later EndStep(true) on this row
  // still shows the error mark.
  if (!ok) image->setPixmap(FError->pixmap());
  image->show();
  FCurrent->hide();
  return PumpMessages();
}

bool TFormAggiorna::SetPercent(int value) {
  FBar->setValue(updates::BarPosition(value));
  // Read back from the bar, because QProgressBar ignores a value outside its range of 0 to 100;
  // text and bar thus agree.
  FPercent->setText(QString::number(FBar->value()) + QLatin1Char('%'));
  return PumpMessages();
}

bool TFormAggiorna::SetLanguageCounter(int i) {
  // FTotal is the number of languages here, not a size: with i 2, FTotal 5 and FOfText "di" the
  // text is "(2 di 5)".
  FLanguageCounter->setText(QStringLiteral("(%1 %2 %3)").arg(i).arg(FOfText).arg(FTotal));
  return PumpMessages();
}

bool TFormAggiorna::SetDeviceNumber(int n) {
  FDeviceNumber->setText(
      FModule.Translator->GetComposedString(texts::kDeviceNumber, QString::number(n)));
  FDeviceNumber->show();
  return PumpMessages();
}

bool TFormAggiorna::OnProgress(int kind, int count) {
  // Kind 0 opens a count and must come before the kind 1 calls, as SetStep leaves FProgress alone.
  // Other kinds only repaint.
  if (kind == 0) {
    FProgress = 0;
    FBar->setValue(0);
    FPercent->setText(QStringLiteral("0%"));
  } else if (kind == 1) {
    // Counts add up across calls, and LineProgress is told whether they belong to the firmware
    // step; the bar shows the sum against FTotal.
    FProgress += updates::LineProgress(count, FStep == 2);
    FBar->setValue(updates::ProgressPosition(FProgress, FTotal));
    FPercent->setText(QString::number(FBar->value()) + QLatin1Char('%'));
  }
  return PumpMessages();
}

bool TFormAggiorna::PumpMessages() {
  // The cancel button is never shown, so nothing asks to cancel here.
  show();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->update();
  // User input is held back, not lost, so a click cannot start something else in the middle of an
  // update. Other events still run inside this call, so callers must expect their handlers here.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::X11ExcludeTimers);
  return true;
}

bool TFormAggiorna::ConfirmCancel() {
  const TTranslator& t = *FModule.Translator;
  return FModule.Ui().ShowMessage(t.GetString(texts::kCancelQuestion),
                                  t.GetString(texts::kCancelCaption), TMessageIcon::Question,
                                  TMessageButtons::YesNo) == TMessageResult::Yes;
}

// Destroying the window does not come through here, so the flow can still remove it.
void TFormAggiorna::closeEvent(QCloseEvent* event) {
  // The flow that made the window ends it.
  event->ignore();
}

}  // namespace reefdesk
