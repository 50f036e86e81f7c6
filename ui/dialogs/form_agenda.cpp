/*
 * Builds the reminder dialog, fills it from one agenda entry and writes the entry back on OK. The
 * constructor creates and names the controls, captions them by those names, and only then loads
 * the entry, because the unit combo box has no items before the caption pass. On OK the controls
 * are gathered into one input value, which the agenda's rules turn into a write or refuse. The
 * entries and messages are held by reference and must outlive the dialog, while the caption texts
 * are used only during construction.
 */
#include "form_agenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "apply_captions.h"
#include "page_messages.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

constexpr int kRefusalText = 196;
constexpr int kDialogCaption = 191;

// The object name is what ties the widget to its row in Captions(); a name that differs from the
// table leaves the widget without its caption.
template <typename T>
T* Named(const char* name, QWidget* parent) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A serial that cannot be converted gives a null QDateTime, whose invalid date leaves the date
// picker as it was.
QDateTime MomentOf(TDateTime serial) {
  const std::optional<TDateAndTime> moment = FromDateTimeSerial(serial);
  if (!moment) return {};
  return QDateTime(moment->Date,
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(moment->MillisecondsOfDay)));
}

}  // namespace

TFormAgenda::TFormAgenda(TAgendaEntries& entries, int entry, TClocks clocks,
                         const TPageMessages& messages, const TCaptionTexts& texts, QWidget* parent)
    : QDialog(parent),
      FEntries(entries),
      FEntry(entry),
      FControllerNow(clocks.Controller),
      FMessages(messages),
      FLabelDefMessaggio(Named<QLabel>("LabelDefMessaggio", this)),
      FEditMessaggio(Named<QLineEdit>("EditMessaggio", this)),
      FLabelScadenza(Named<QLabel>("LabelScadenza", this)),
      FPickerData(Named<QDateEdit>("PickerData", this)),
      FPickerTime(Named<QTimeEdit>("PickerTime", this)),
      FLabelPromemoria(Named<QLabel>("LabelPromemoria", this)),
      FCheckRipetizione(Named<QCheckBox>("CheckRipetizione", this)),
      FEditScadenza(Named<QSpinBox>("EditScadenza", this)),
      FComboScadenza(Named<QComboBox>("ComboScadenza", this)),
      FButtonOk(Named<QPushButton>("ButtonOk", this)),
      FButtonCancel(Named<QPushButton>("ButtonCancel", this)) {
  setObjectName(QStringLiteral("FormAgenda"));
  // The length limit and the spin box range are set before Load, since both controls cut what they
  // are given to their current limits.
  FEditMessaggio->setMaxLength(agenda::kMaxMessageLength);
  FPickerData->setCalendarPopup(true);
  FPickerTime->setDisplayFormat(HoursMinutesFormat());
  FEditScadenza->setRange(agenda::kMinRepetitionCount, agenda::kMaxRepetitionCount);
  FButtonOk->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(FLabelDefMessaggio, 0, 0);
  grid->addWidget(FEditMessaggio, 0, 1, 1, 2);
  grid->addWidget(FLabelScadenza, 1, 0);
  grid->addWidget(FPickerData, 1, 1);
  grid->addWidget(FPickerTime, 1, 2);
  grid->addWidget(FLabelPromemoria, 2, 0);
  grid->addWidget(FCheckRipetizione, 2, 1, 1, 2);
  grid->addWidget(FEditScadenza, 3, 1);
  grid->addWidget(FComboScadenza, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FButtonOk);
  buttons->addWidget(FButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // Keeps the dialog at the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The pass clears and refills ComboScadenza, so any selection has to be made after it.
  ApplyCaptions(*this, Captions(), texts);
  FComboScadenza->setCurrentIndex(0);
  Load(clocks.Pc);
  // Called by hand because Load ticks the box with setChecked, which does not emit clicked.
  // Without it the count and unit would not match the box when the dialog opens.
  CheckRipetizioneClick();

  connect(FButtonOk, &QPushButton::clicked, this, &TFormAgenda::ButtonOkClick);
  connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FCheckRipetizione, &QCheckBox::clicked, this, &TFormAgenda::CheckRipetizioneClick);
}

// The first row names the dialog itself, which the pass also searches, and so sets the window
// title. The order of the ComboScadenza items matters: Load and ButtonOkClick cast between the
// item index and the unit.
const TCaptionTable& TFormAgenda::Captions() {
  // The period's units in the order of agenda::TRepetitionUnit.
  static const TCaptionTable table{
      Control("FormAgenda", 191),       Control("LabelDefMessaggio", 192),
      Control("LabelScadenza", 193),    Control("LabelPromemoria", 194),
      Control("CheckRipetizione", 195), Control("ButtonOk", 184),
      Control("ButtonCancel", 185),     Items("ComboScadenza", {253, 252, 251})};
  return table;
}

// For a free entry only the pickers are set, from the PC's clock; message, box and period stay as
// constructed. For a stored entry without a due moment the pickers are left alone and the rest is
// still loaded.
void TFormAgenda::Load(TDateTime pcNow) {
  const agenda::TAgendaRecord record = FEntries.Record(FEntry);
  if (agenda::IsFree(record)) {
    const QDateTime now = MomentOf(pcNow);
    FPickerData->setDate(now.date());
    FPickerTime->setTime(now.time());
    return;
  }
  const std::optional<QDateTime> due = agenda::DueMoment(FEntries.Date(FEntry), record.Minute);
  if (due) {
    FPickerData->setDate(due->date());
    FPickerTime->setTime(due->time());
  }
  FEditMessaggio->setText(FEntries.Message(FEntry));
  // Only the masked bits hold the period in hours; 0 means no repetition and leaves the box
  // unticked.
  const int hours = record.Repetition & agenda::kRepetitionMask;
  if (hours > 0) {
    FCheckRipetizione->setChecked(true);
    const agenda::TRepetition period = agenda::SplitRepetition(hours);
    FEditScadenza->setValue(period.Count);
    FComboScadenza->setCurrentIndex(static_cast<int>(period.Unit));
  }
}

void TFormAgenda::CheckRipetizioneClick() {
  const bool repeats = FCheckRipetizione->isChecked();
  FEditScadenza->setEnabled(repeats);
  FComboScadenza->setEnabled(repeats);
}

void TFormAgenda::ButtonOkClick() {
  agenda::TAgendaInput input;
  input.Date = FPickerData->date();
  input.Time = FPickerTime->time();
  input.Message = FEditMessaggio->text();
  input.Repeats = FCheckRipetizione->isChecked();
  input.Count = FEditScadenza->value();
  // currentIndex is -1 when nothing is selected; max turns that into the first unit.
  input.Unit = static_cast<agenda::TRepetitionUnit>(std::max(0, FComboScadenza->currentIndex()));
  // The due moment is checked against the controller's time handed to the constructor, which does
  // not advance while the dialog is open.
  const std::optional<agenda::TAgendaWrite> write =
      agenda::AcceptAgendaInput(input, FControllerNow);
  if (!write) {
    FMessages.Refuse(kRefusalText, kDialogCaption);
    return;
  }
  {
    // The inner block ends the hour-glass as soon as the write is done, before the dialog closes.
    const THourGlassCursor hourGlass(FMessages.Ui());
    FEntries.Write(FEntry, *write);
  }
  accept();
}

}  // namespace reefdesk
