// The mail contents (subjects and bodies of the alarm mails, bodies kept
// dot-stuffed) and the periodic status mail's subject and schedule.
#include <QGridLayout>
#include <QHBoxLayout>
#include <tuple>

#include "data_dictionary.h"
#include "edit_marking.h"
#include "ethernet_page.h"
#include "ethernet_rules.h"
#include "hour_glass.h"
#include "hydro_data_module.h"
#include "platform/datetime/date_time_serial.h"

namespace reefdesk {

namespace {

// Runs two sheets over the data module's cached mail texts and its periodic mail schedule. Each
// sheet follows the same path: a build method creates the controls, a show method fills them, and
// a store action writes them back and resets the edit colours. Mail texts are addressed by their
// index in FMailTexts and go out through WriteMailText, after which the controls are filled again
// from the cache. Many of the signals connected here also fire when code changes a control, so the
// colours have to be reset after the last fill.
constexpr int kMaxSubjectLength = 263;
// This and the constants down to kPeriodicSubjectText are indexes into FMailTexts. The e-mail
// sheet uses 0, 1, 6 and 7 of the same array, so a new text must not reuse one of those.
constexpr int kStartSubjectText = 2;
constexpr int kEndSubjectText = 3;
constexpr int kStartBodyText = 4;
constexpr int kEndBodyText = 5;
constexpr int kPeriodicSubjectText = 8;
constexpr int kNoDayText = 448;
constexpr int kPeriodicCaption = 680;

using dictionary::fieldIndex;
using dictionary::ItemId;
// Field positions are looked up by name in the data dictionary at compile time; GetField and
// SetField take these numbers.
constexpr int kDay = fieldIndex(ItemId::PeriodicMailData, "Day");
constexpr int kHalfSeconds = fieldIndex(ItemId::PeriodicMailData, "HalfSeconds");
constexpr int kRepeatMode = fieldIndex(ItemId::PeriodicMailData, "RepeatMode");

// The position in this array is the bit number in the weekday mask. Reordering the names would
// attach the boxes to other days without any compile error.
const char* const kDayBoxNames[] = {"CheckLun", "CheckMar", "CheckMer", "CheckGio",
                                    "CheckVen", "CheckSab", "CheckDom"};

// A text the cache does not hold comes back as an empty string, so the sheets show an empty field
// for it. The index is not checked and must lie within FMailTexts.
QString CachedText(THydroDataModule& module, int text) {
  return module.FMailTexts[static_cast<std::size_t>(text)].value_or(QString());
}

// Goes from the stored form, lines parted by CR LF, to the form a memo takes, lines parted by LF.
// Unstuffing works on single lines, hence the split and join around it. An empty body splits into
// one empty line and stays empty.
QString Unstuffed(const QString& body) {
  return ethernet::UnstuffMailLines(body.split(QStringLiteral("\r\n"))).join(QLatin1Char('\n'));
}

}  // namespace

// Lays out the two alarm mails with one helper and keeps the edit and the memo it returns for
// each.
void TEthernetPage::BuildContentsSheet() {
  QWidget& sheet = *AddEthernetSheet("TabContenutoMail");
  auto* grid = new QGridLayout(&sheet);
  // Takes up three grid rows from the given one: title, subject and body. The mails therefore
  // start at rows 0 and 3, and the button takes row 6.
  const auto mail = [&](int row, const char* title, const char* subjectLabel, const char* subject,
                        const char* bodyLabel, const char* body) {
    grid->addWidget(MakeNamed<QLabel>(title, &sheet), row, 0, 1, 2);
    grid->addWidget(MakeNamed<QLabel>(subjectLabel, &sheet), row + 1, 0);
    auto* edit = MakeNamed<QLineEdit>(subject, &sheet);
    edit->setMaxLength(kMaxSubjectLength);
    grid->addWidget(edit, row + 1, 1);
    grid->addWidget(MakeNamed<QLabel>(bodyLabel, &sheet), row + 2, 0);
    auto* memo = MakeNamed<QPlainTextEdit>(body, &sheet);
    grid->addWidget(memo, row + 2, 1);
    return std::pair{edit, memo};
  };
  std::tie(FEditOggettoInizio, FMemoTestoInizio) =
      mail(0, "LabelMailInizioAllarme", "LabelOggettoInizio", "EditOggettoInizio",
           "LabelTestoInizio", "MemoTestoInizio");
  std::tie(FEditOggettoFine, FMemoTestoFine) =
      mail(3, "LabelMailFineAllarme", "LabelOggettoFine", "EditOggettoFine", "LabelTestoFine",
           "MemoTestoFine");
  // Has to precede the findChild below, which looks the button up by its object name.
  AddStoreAction("ActionMemorizzaContenuti", sheet, "ButtonMemorizzaContenuti");
  grid->addWidget(sheet.findChild<QPushButton*>(QStringLiteral("ButtonMemorizzaContenuti")), 6, 1,
                  Qt::AlignRight);
}

// Nests the controls so that whole groups can be hidden: the schedule panel holds the date, time,
// repetition and the weekday panel. Hiding the schedule panel also hides the weekday panel,
// whatever the latter's own visibility.
void TEthernetPage::BuildPeriodicSheet() {
  QWidget& sheet = *AddEthernetSheet("TabMailPeriodica");
  auto* layout = new QGridLayout(&sheet);
  layout->addWidget(MakeNamed<QLabel>("LabelMailPeriodica", &sheet), 0, 0, 1, 2);
  layout->addWidget(MakeNamed<QLabel>("LabelOggettoPeriodica", &sheet), 1, 0);
  FEditOggettoPeriodica = MakeNamed<QLineEdit>("EditOggettoPeriodica", &sheet);
  FEditOggettoPeriodica->setMaxLength(kMaxSubjectLength);
  layout->addWidget(FEditOggettoPeriodica, 1, 1);
  FCheckAbilitaMail = MakeNamed<QCheckBox>("CheckAbilitaMail", &sheet);
  layout->addWidget(FCheckAbilitaMail, 2, 0, 1, 2);
  FPanelMailPeriodica = MakeNamed<QWidget>("PanelMailPeriodica", &sheet);
  auto* panel = new QGridLayout(FPanelMailPeriodica);
  panel->addWidget(MakeNamed<QLabel>("LabelDataMail", FPanelMailPeriodica), 0, 0);
  FDateMailPeriodica = MakeNamed<QDateEdit>("DateMailPeriodica", FPanelMailPeriodica);
  FDateMailPeriodica->setCalendarPopup(true);
  panel->addWidget(FDateMailPeriodica, 0, 1);
  FTimeMailPeriodica = MakeNamed<QTimeEdit>("TimeMailPeriodica", FPanelMailPeriodica);
  FTimeMailPeriodica->setDisplayFormat(QStringLiteral("HH.mm"));
  panel->addWidget(FTimeMailPeriodica, 0, 2);
  panel->addWidget(MakeNamed<QLabel>("LabelRipetizioneMail", FPanelMailPeriodica), 1, 0);
  FComboMailPeriodica = MakeNamed<QComboBox>("ComboMailPeriodica", FPanelMailPeriodica);
  panel->addWidget(FComboMailPeriodica, 1, 1, 1, 2);
  FPanelGiorniMail = MakeNamed<QWidget>("PanelGiorniMail", FPanelMailPeriodica);
  auto* days = new QHBoxLayout(FPanelGiorniMail);
  // Box i gets name i, and both the show and the store treat it as bit i of the day mask.
  for (std::size_t day = 0; day < FDayBoxes.size(); ++day) {
    FDayBoxes[day] = MakeNamed<QCheckBox>(kDayBoxNames[day], FPanelGiorniMail);
    days->addWidget(FDayBoxes[day]);
  }
  panel->addWidget(FPanelGiorniMail, 2, 0, 1, 3);
  layout->addWidget(FPanelMailPeriodica, 3, 0, 1, 2);
  AddStoreAction("ActionMemorizzaMailPeriodica", sheet, "ButtonMemorizzaMailPeriodica");
  layout->addWidget(sheet.findChild<QPushButton*>(QStringLiteral("ButtonMemorizzaMailPeriodica")),
                    4, 1, Qt::AlignRight);
  layout->setRowStretch(5, 1);
}

// Subject edits use textEdited, which only the user's typing triggers. The check boxes and the
// combo use toggled and currentIndexChanged, which also fire when a show changes them, so their
// handlers hand FillingControls() to MarkEdited.
void TEthernetPage::ConnectContentsSheets() {
  for (QLineEdit* edit : {FEditOggettoInizio, FEditOggettoFine, FEditOggettoPeriodica})
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit] { MarkEdited(*edit, FillingControls()); });
  // The memos and pickers turn yellow on every change, whoever makes it; a
  // show puts their colour back afterwards.
  for (QPlainTextEdit* memo : {FMemoTestoInizio, FMemoTestoFine})
    connect(memo, &QPlainTextEdit::textChanged, this, [memo] { SetEditColour(*memo, clYellow); });
  connect(FDateMailPeriodica, &QDateEdit::dateChanged, this,
          [this] { SetEditColour(*FDateMailPeriodica, clYellow); });
  connect(FTimeMailPeriodica, &QTimeEdit::timeChanged, this,
          [this] { SetEditColour(*FTimeMailPeriodica, clYellow); });
  connect(FCheckAbilitaMail, &QCheckBox::toggled, this, &TEthernetPage::CheckAbilitaMailClick);
  for (QCheckBox* day : FDayBoxes)
    connect(day, &QCheckBox::toggled, this, &TEthernetPage::CheckLunClick);
  connect(FComboMailPeriodica, &QComboBox::currentIndexChanged, this,
          &TEthernetPage::ComboMailPeriodicaChange);
  connect(&Action("ActionMemorizzaContenuti"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaContenutiExecute);
  connect(&Action("ActionMemorizzaMailPeriodica"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaMailPeriodicaExecute);
}

// Fills both mails from the cache, turning the stuffed bodies back into plain text.
void TEthernetPage::TabContenutoMailShow() {
  const THourGlass hourGlass;
  THydroDataModule& module = DataModule();
  FEditOggettoInizio->setText(CachedText(module, kStartSubjectText));
  FEditOggettoFine->setText(CachedText(module, kEndSubjectText));
  FMemoTestoInizio->setPlainText(Unstuffed(CachedText(module, kStartBodyText)));
  FMemoTestoFine->setPlainText(Unstuffed(CachedText(module, kEndBodyText)));
  // setPlainText has just turned the memos yellow through textChanged, so the reset has to come
  // after the last fill.
  ResetEditColours(Sheet("TabContenutoMail"));
}

// Writes both subjects and bodies, edited or not, and puts the cached text back into each control
// directly after its write.
void TEthernetPage::ActionMemorizzaContenutiExecute() {
  const THourGlass hourGlass;
  THydroDataModule& module = DataModule();
  const auto storeSubject = [&module](QLineEdit& edit, int text) {
    module.WriteMailText(text, edit.text());
    edit.setText(CachedText(module, text));
  };
  const auto storeBody = [&module](QPlainTextEdit& memo, int text) {
    // The memo returns its lines parted by LF. Stuffing needs them one at a time, so the text is
    // split here and joined again for the write.
    const QStringList stuffed =
        ethernet::StuffMailLines(memo.toPlainText().split(QLatin1Char('\n')));
    // Trimming drops blank lines and spaces at both ends of the body; those inside it stay.
    module.WriteMailText(text, stuffed.join(QLatin1Char('\n')).trimmed());
    memo.setPlainText(Unstuffed(CachedText(module, text)));
  };
  storeSubject(*FEditOggettoInizio, kStartSubjectText);
  storeBody(*FMemoTestoInizio, kStartBodyText);
  storeSubject(*FEditOggettoFine, kEndSubjectText);
  storeBody(*FMemoTestoFine, kEndBodyText);
  // The refills above have marked the memos again, so this has to stay last.
  ResetEditColours(Sheet("TabContenutoMail"));
}

// Fills the sheet from the cached subject and the schedule's fields. One field, RepeatMode,
// decides through PeriodicView whether the mail is enabled, which repetition is selected and which
// days are ticked.
void TEthernetPage::TabMailPeriodicaShow() {
  THydroDataModule& module = DataModule();
  // Lives until the method returns, so the handlers started by setChecked and setCurrentIndex
  // below run while it exists.
  const TFillingControls filling(FillingControls());
  FEditOggettoPeriodica->setText(CachedText(module, kPeriodicSubjectText));
  TMsBaseData& schedule = *module.PeriodicMailData;
  // When the field does not convert to a date, the picker keeps the date it had.
  if (const auto day = FromDateTimeSerial(schedule.GetField(kDay)))
    FDateMailPeriodica->setDate(day->Date);
  const ethernet::THoursMinutes time =
      ethernet::HoursMinutesOfHalfSeconds(static_cast<int>(schedule.GetField(kHalfSeconds)));
  FTimeMailPeriodica->setTime(QTime(time.Hours, time.Minutes));
  const ethernet::TPeriodicView view =
      ethernet::PeriodicView(static_cast<int>(schedule.GetField(kRepeatMode)));
  FCheckAbilitaMail->setChecked(view.Enabled);
  // Set explicitly because toggled fires only on a change: if the box already had this state,
  // CheckAbilitaMailClick has not run. The weekday panel below is set directly for the same
  // reason.
  FPanelMailPeriodica->setVisible(view.Enabled);
  FComboMailPeriodica->setCurrentIndex(view.Item);
  FPanelGiorniMail->setVisible(view.Item == ethernet::kWeekdayItem);
  // With another repetition there is no day mask to show, and the boxes keep their former ticks. A
  // mask of 5 ticks boxes 0 and 2.
  if (view.Item == ethernet::kWeekdayItem)
    for (std::size_t day = 0; day < FDayBoxes.size(); ++day)
      FDayBoxes[day]->setChecked((view.DayMask >> day) & 1);
  // The pickers turn yellow on a change of date or time even during a fill, so their colours are
  // reset last.
  ResetPeriodicMailColours();
}

// Stores the subject first and then the schedule. Without a defined schedule item nothing is
// written, not even the subject.
void TEthernetPage::ActionMemorizzaMailPeriodicaExecute() {
  THydroDataModule& module = DataModule();
  TMsBaseData& schedule = *module.PeriodicMailData;
  if (!schedule.GetDefined()) return;
  module.WriteMailText(kPeriodicSubjectText, FEditOggettoPeriodica->text());
  FEditOggettoPeriodica->setText(CachedText(module, kPeriodicSubjectText));
  if (!FCheckAbilitaMail->isChecked()) {
    // Switching the mail off writes only the repeat mode; the stored date and time are left as
    // they are.
    schedule.SetField(kRepeatMode, 0);
  } else {
    // Collects the ticked boxes as bits: boxes 0, 1 and 6 give 1 + 2 + 64 = 67.
    int dayMask = 0;
    for (std::size_t day = 0; day < FDayBoxes.size(); ++day)
      if (FDayBoxes[day]->isChecked()) dayMask |= 1 << day;
    // The choice is worked out before any schedule field is written. An empty result leads to the
    // refusal below, which leaves the schedule untouched and the edit colours standing.
    const std::optional<int> repeatMode =
        ethernet::RepeatModeToStore(FComboMailPeriodica->currentIndex(), dayMask,
                                    static_cast<int>(schedule.GetField(kRepeatMode)));
    if (!repeatMode) {
      Messages().Refuse(kNoDayText, kPeriodicCaption);
      return;
    }
    const QTime time = FTimeMailPeriodica->time();
    // The three fields are written between the two SetDelayedWrite calls. No return may be placed
    // between them, or the delayed mode would stay on.
    schedule.SetDelayedWrite(true);
    // The date is stored as midnight of the chosen day; the time of day goes separately into
    // HalfSeconds.
    schedule.SetField(kDay, ToDateTimeSerial(QDateTime(FDateMailPeriodica->date(), QTime(0, 0))));
    schedule.SetField(kHalfSeconds, ethernet::HalfSecondsOf(time.hour(), time.minute()));
    schedule.SetField(kRepeatMode, *repeatMode);
    schedule.SetDelayedWrite(false);
  }
  ResetPeriodicMailColours();
}

// Names the controls one by one instead of resetting the sheet. The list's type is spelled out
// because the pointers have different classes, from which the loop could not deduce a common one.
void TEthernetPage::ResetPeriodicMailColours() {
  for (QWidget* control :
       std::initializer_list<QWidget*>{FEditOggettoPeriodica, FDateMailPeriodica,
                                       FTimeMailPeriodica, FComboMailPeriodica, FCheckAbilitaMail})
    ResetEditColour(*control);
  for (QCheckBox* day : FDayBoxes) ResetEditColour(*day);
}

// Also runs when a show changes the tick, so the panel follows the box in both cases.
void TEthernetPage::CheckAbilitaMailClick() {
  FPanelMailPeriodica->setVisible(FCheckAbilitaMail->isChecked());
  MarkEdited(*FCheckAbilitaMail, FillingControls());
}

// Shared by the seven day boxes; the mark goes on the enabling box, not on the day that was
// clicked.
void TEthernetPage::CheckLunClick() { MarkEdited(*FCheckAbilitaMail, FillingControls()); }

void TEthernetPage::ComboMailPeriodicaChange() {
  MarkEdited(*FComboMailPeriodica, FillingControls());
  // The day boxes matter only for the weekday repetition. Hiding them does not clear their ticks,
  // so they return when that item is chosen again.
  FPanelGiorniMail->setVisible(FComboMailPeriodica->currentIndex() == ethernet::kWeekdayItem);
}

}  // namespace reefdesk
