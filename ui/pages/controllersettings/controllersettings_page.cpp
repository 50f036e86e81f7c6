/*
 * Builds the settings sheet, fills it from the data module's items and writes the user's changes
 * back to them. Open raises the window's FillingControls flag while it fills; the change handlers
 * that store a value return at once under that flag, so filling does not write back. The logging
 * tabs are rebuilt from the sensor table, and a chosen period goes both to the controller's list
 * by kind and to the probes of that kind. The PIN alone waits for Enter before it is stored. The
 * services must be attached before Open or a handler runs.
 */
#include "controllersettings_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

#include "date_time_serial.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "settings_rules.h"

// Kept at global scope because Q_INIT_RESOURCE cannot be expanded inside a namespace.
static void RegisterKeypadPictures() { Q_INIT_RESOURCE(keypad_pictures); }

namespace reefdesk {

namespace rules = settings_rules;
using namespace definition_fields;

namespace {

constexpr int kTrackBarStep = 5;
constexpr int kMaxScrollTime = 99;
constexpr int kMaxPinDelay = 60;
// The texts of the page's boxes.
constexpr int kMismatchCaption = 140;
// TabPeriodoSensoriChange joins these four texts, in this order, into one message: each is
// composed with one value, the address, the tab's text, the probe's hours and the controller's
// hours.
constexpr int kMismatchAddress = 304;
constexpr int kMismatchKind = 305;
constexpr int kMismatchSensorHours = 306;
constexpr int kMismatchControllerHours = 307;
constexpr int kPeriodQuestion = 383;
constexpr int kPeriodCaption = 384;
constexpr int kUnlockCaption = 471;
constexpr int kUnlockQuestion = 472;
// The element value for "no digit here". settings_rules.cpp has its own constant of the same
// value; the two must change together.
constexpr int kNoDigit = 255;

QLabel* AddLabel(QWidget& parent, const char* name) {
  auto* label = new QLabel(&parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The steps and ticks are 5 apart but nothing is rounded to them: a dragged or stored 37 stays 37.
// The slider clamps a value outside 0 to 100.
QSlider* MakeTrackBar(QWidget& parent, const char* name) {
  auto* bar = new QSlider(Qt::Horizontal, &parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(0, 100);
  bar->setSingleStep(kTrackBarStep);
  bar->setPageStep(kTrackBarStep);
  bar->setTickInterval(kTrackBarStep);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}

QLabel* MakeKeypadPicture(QWidget& parent, const char* name, const char* file, int tag) {
  auto* picture = AddLabel(parent, name);
  picture->setPixmap(QPixmap(QStringLiteral(":/keypad-pictures/") + QString::fromLatin1(file)));
  picture->setProperty("Tag", tag);
  picture->hide();
  return picture;
}

int Whole(double value) { return static_cast<int>(value); }

}  // namespace

// The order matters: the pictures are registered before BuildKeypad loads them, and the Build
// steps append to the layout created here, which they cast to QVBoxLayout. Handlers are bound once
// all controls exist, so that building them cannot run a handler before AttachServices.
TControllerSettingsPage::TControllerSettingsPage(QWidget* parent)
    : TPage(QStringLiteral("TabImpostazioni"), parent) {
  RegisterKeypadPictures();
  auto* layout = new QVBoxLayout(this);
  BuildGeneral(*this);
  BuildDisplay(*this);
  BuildLogging(*this);
  BuildKeypad(*this);
  layout->addStretch(1);
  BindHandlers();
  BuildCaptions();
}

void TControllerSettingsPage::BuildGeneral(QWidget& area) {
  auto* general = new QGridLayout;
  general->addWidget(AddLabel(area, "LabelGenerali"), 0, 0, 1, 3);
  FLabelLinguaAttiva = AddLabel(area, "LabelLinguaAttiva");
  FComboLingue = MakeNamed<QComboBox>("ComboLingue", &area);
  general->addWidget(FLabelLinguaAttiva, 1, 0);
  general->addWidget(FComboLingue, 1, 1);
  FDatePicker = MakeNamed<QDateEdit>("DatePicker", &area);
  FDatePicker->setCalendarPopup(true);
  FTimePicker = MakeNamed<QTimeEdit>("TimePicker", &area);
  FTimePicker->setDisplayFormat(QStringLiteral("HH.mm"));
  FButtonDataPC = MakeNamed<QPushButton>("ButtonDataPC", &area);
  general->addWidget(AddLabel(area, "LabelData"), 2, 0);
  general->addWidget(FDatePicker, 2, 1);
  general->addWidget(AddLabel(area, "LabelOra"), 3, 0);
  general->addWidget(FTimePicker, 3, 1);
  general->addWidget(FButtonDataPC, 3, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(general);
}

void TControllerSettingsPage::BuildDisplay(QWidget& area) {
  auto* display = new QGridLayout;
  display->addWidget(AddLabel(area, "LabelDisplay"), 0, 0, 1, 2);
  FTrackBarLuminosita = MakeTrackBar(area, "TrackBarLuminosita");
  FTrackBarContrasto = MakeTrackBar(area, "TrackBarContrasto");
  FComboScreenMode = MakeNamed<QComboBox>("ComboScreenMode", &area);
  FEditTempoScroll = MakeNamed<QSpinBox>("EditTempoScroll", &area);
  // The box clamps what it is given, so a stored time that reads as more than 99 is shown as 99.
  FEditTempoScroll->setRange(0, kMaxScrollTime);
  display->addWidget(AddLabel(area, "LabelLuminosita"), 1, 0);
  display->addWidget(FTrackBarLuminosita, 1, 1);
  display->addWidget(AddLabel(area, "LabelContrasto"), 2, 0);
  display->addWidget(FTrackBarContrasto, 2, 1);
  display->addWidget(AddLabel(area, "LabelModoDisplay"), 3, 0);
  display->addWidget(FComboScreenMode, 3, 1);
  display->addWidget(AddLabel(area, "LabelScroll"), 4, 0);
  display->addWidget(FEditTempoScroll, 4, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(display);
}

void TControllerSettingsPage::BuildLogging(QWidget& area) {
  static_cast<QVBoxLayout*>(layout())->addWidget(AddLabel(area, "LabelPeriodoGrafico"));
  // A tab control: the tabs of the kinds over one client area that holds the
  // period choice of the tab shown.
  FTabPeriodoSensori = MakeNamed<QWidget>("TabPeriodoSensori", &area);
  auto* tabLayout = new QVBoxLayout(FTabPeriodoSensori);
  FTabs = MakeNamed<QTabBar>("TabPeriodoSensoriTabs", FTabPeriodoSensori);
  FTabs->setExpanding(false);
  tabLayout->addWidget(FTabs);
  auto* client = new QHBoxLayout;
  client->addWidget(AddLabel(*FTabPeriodoSensori, "LabelPeriodoSensore"));
  FComboPeriodoGrafico = MakeNamed<QComboBox>("ComboPeriodoGrafico", FTabPeriodoSensori);
  client->addWidget(FComboPeriodoGrafico);
  client->addStretch(1);
  tabLayout->addLayout(client);
  FTabPeriodoSensori->hide();
  static_cast<QVBoxLayout*>(layout())->addWidget(FTabPeriodoSensori);
}

void TControllerSettingsPage::BuildKeypad(QWidget& area) {
  FLabelSicurezza = AddLabel(area, "LabelSicurezza");
  FPanelPIN = MakeNamed<QWidget>("PanelPIN", &area);
  auto* pin = new QGridLayout(FPanelPIN);
  FEditPIN = MakeNamed<QLineEdit>("EditPIN", FPanelPIN);
  FEditPIN->setEchoMode(QLineEdit::Password);
  FEditPIN->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  // Typing passes only the keys' digits; the validator keeps a paste to them.
  FEditPIN->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-3]*")), FEditPIN));
  FEditPIN->installEventFilter(this);
  FEditTempoPIN = MakeNamed<QSpinBox>("EditTempoPIN", FPanelPIN);
  FEditTempoPIN->setRange(0, kMaxPinDelay);
  FButtonSbloccoTastiera = MakeNamed<QPushButton>("ButtonSbloccoTastiera", FPanelPIN);
  pin->addWidget(AddLabel(*FPanelPIN, "LabelPIN"), 0, 0);
  pin->addWidget(FEditPIN, 0, 1);
  pin->addWidget(AddLabel(*FPanelPIN, "LabelRitardoBlocco"), 1, 0);
  pin->addWidget(FEditTempoPIN, 1, 1);
  pin->addWidget(AddLabel(*FPanelPIN, "LabelMinuti"), 1, 2);
  pin->addWidget(FButtonSbloccoTastiera, 2, 1);
  FImageTastiKTR010 =
      MakeKeypadPicture(*FPanelPIN, "ImageTastiKTR010", "keypad-ktr010.png", kKeypadKtr010Tag);
  FImageTastiKTR020 =
      MakeKeypadPicture(*FPanelPIN, "ImageTastiKTR020", "keypad-ktr020.png", kKeypadKtr020Tag);
  // Both pictures span the panel's three rows in columns of their own; a hidden one takes no room,
  // so the one shown sits beside the fields.
  pin->addWidget(FImageTastiKTR010, 0, 3, 3, 1);
  pin->addWidget(FImageTastiKTR020, 0, 4, 3, 1);
  auto* page = static_cast<QVBoxLayout*>(layout());
  page->addWidget(FLabelSicurezza);
  page->addWidget(FPanelPIN);
}

void TControllerSettingsPage::BindHandlers() {
  // A selector's handler runs on the user's choice only, not when the page
  // or the caption pass sets its items or its item.
  connect(FComboLingue, &QComboBox::activated, this, [this] { ComboLingueChange(); });
  // Unlike activated, the signals of the pickers, sliders and spin boxes also fire when code sets
  // a new value. Their handlers therefore depend on the filling flag to tell a fill from the
  // user's input.
  connect(FDatePicker, &QDateEdit::dateChanged, this, [this] { DatePickerChange(); });
  connect(FTimePicker, &QTimeEdit::timeChanged, this, [this] { TimePickerChange(); });
  connect(FButtonDataPC, &QPushButton::clicked, this, [this] { ButtonDataPCClick(); });
  connect(FTrackBarLuminosita, &QSlider::valueChanged, this,
          [this] { TrackBarLuminositaChange(); });
  connect(FTrackBarContrasto, &QSlider::valueChanged, this, [this] { TrackBarContrastoChange(); });
  connect(FComboScreenMode, &QComboBox::activated, this, [this] { ComboScreenModeChange(); });
  connect(FEditTempoScroll, &QSpinBox::valueChanged, this, [this] { EditTempoScrollDataChange(); });
  connect(FTabs, &QTabBar::currentChanged, this, [this] { TabPeriodoSensoriChange(); });
  connect(FComboPeriodoGrafico, &QComboBox::activated, this,
          [this] { ComboPeriodoGraficoChange(); });
  connect(FEditTempoPIN, &QSpinBox::valueChanged, this, [this] { EditTempoPINDataChange(); });
  connect(FButtonSbloccoTastiera, &QPushButton::clicked, this,
          [this] { ButtonSbloccoTastieraClick(); });
}

// The names must match the object names given in the Build steps. The item texts are ordered too:
// the index of a ComboScreenMode item is the stored mode, and that of a ComboPeriodoGrafico item
// picks the hours from kLoggingHours.
void TControllerSettingsPage::BuildCaptions() {
  SetCaptions(
      {Control(QStringLiteral("LabelGenerali"), 89),
       Control(QStringLiteral("LabelLinguaAttiva"), 90), Control(QStringLiteral("LabelData"), 91),
       Control(QStringLiteral("LabelOra"), 92), Control(QStringLiteral("ButtonDataPC"), 93),
       Control(QStringLiteral("LabelDisplay"), 94), Control(QStringLiteral("LabelLuminosita"), 95),
       Control(QStringLiteral("LabelContrasto"), 96),
       Control(QStringLiteral("LabelModoDisplay"), 97),
       Items(QStringLiteral("ComboScreenMode"), {98, 99}),
       Control(QStringLiteral("LabelScroll"), 100),
       Control(QStringLiteral("LabelPeriodoGrafico"), 299),
       Control(QStringLiteral("LabelPeriodoSensore"), 300),
       Items(QStringLiteral("ComboPeriodoGrafico"), {301, 302, 303}),
       Control(QStringLiteral("LabelSicurezza"), 465), Control(QStringLiteral("LabelPIN"), 466),
       Control(QStringLiteral("LabelRitardoBlocco"), 467),
       Control(QStringLiteral("LabelMinuti"), 468),
       LongHint(QStringLiteral("ButtonSbloccoTastiera"), 469, 470)});
}

// ---- Opening ---------------------------------------------------------------

bool TControllerSettingsPage::Open(int) {
  const TFillingControls filling(FillingControls());
  FillLanguages();
  ShowControllerClock();
  FillDisplay();
  RebuildLoggingTabs();
  FillKeypadLock();
  return true;
}

// The names are read before they are counted. They are listed from 0, so an item's index is the
// language number that LinguaAttuale holds and ComboLingueChange stores. Without names the
// selector and its label are disabled.
void TControllerSettingsPage::FillLanguages() {
  THydroDataModule& m = DataModule();
  m.ReadControllerLanguageNames();
  const int count = m.GetControllerLanguageCount();
  FComboLingue->clear();
  for (int i = 0; i < count; ++i) FComboLingue->addItem(m.GetControllerLanguageName(i));
  FComboLingue->setEnabled(count > 0);
  FLabelLinguaAttiva->setEnabled(count > 0);
  if (count > 0) FComboLingue->setCurrentIndex(Whole(m.LinguaAttuale->GetValue()));
}

// A date or time that does not convert leaves its picker as it was. Callers raise the filling flag
// first, or the pickers' handlers would write the clock back.
void TControllerSettingsPage::ShowControllerClock() {
  THydroDataModule& m = DataModule();
  if (const auto date = FromDateTimeSerial(m.GetControllerDate())) FDatePicker->setDate(date->Date);
  if (const auto time = FromDateTimeSerial(m.GetControllerTime()))
    FTimePicker->setTime(
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(time->MillisecondsOfDay)));
}

void TControllerSettingsPage::FillDisplay() {
  THydroDataModule& m = DataModule();
  FTrackBarLuminosita->setValue(Whole(m.DutyLuminositaLCD->GetValue()));
  FTrackBarContrasto->setValue(Whole(m.DutyContrastoLCD->GetValue()));
  FComboScreenMode->setCurrentIndex(Whole(m.GestioneDisplay->GetValue()));
  FEditTempoScroll->setValue(rules::ShownScrollTime(Whole(m.TempoScroll->GetValue())));
}

// Makes one tab per sensor kind, in the order the kinds first appear: valid entries of kinds 1, 0,
// 1 give the tabs 1, 0. Kinds without a tab text and sensors without a valid address are passed
// over.
void TControllerSettingsPage::RebuildLoggingTabs() {
  THydroDataModule& m = DataModule();
  {
    // Removing tabs, or adding the first, changes the current tab and would run
    // TabPeriodoSensoriChange on a half-built bar, even before the new tab has its kind in its
    // data.
    const QSignalBlocker quiet(FTabs);
    while (FTabs->count() > 0) FTabs->removeTab(0);
    const TDefinitionTable sensors = m.SensorTable();
    for (int entry = 0; entry < sensors.Entries(); ++entry) {
      const int kind = sensors.Field(entry, kSensorKind);
      const std::optional<int> caption = rules::LoggingTabText(kind);
      if (!caption || !IsValidUnitAddress(*m.IdentificativiSlave, sensors.Address(entry))) continue;
      bool shown = false;
      for (int tab = 0; tab < FTabs->count(); ++tab) shown = shown || TabKind(tab) == kind;
      if (shown) continue;
      const int tab = FTabs->addTab(Messages().Text(*caption));
      FTabs->setTabData(tab, kind);
    }
  }
  FTabPeriodoSensori->setVisible(FTabs->count() > 0);
  if (FTabs->count() > 0) {
    const QSignalBlocker quiet(FTabs);
    FTabs->setCurrentIndex(0);
  }
  // Called by hand because the signals were blocked above; it runs once, after the tabs are
  // complete.
  if (FTabs->count() > 0) TabPeriodoSensoriChange();
}

// The digits come first and the last element is the delay. With 8 elements, 0 to 5 are digits and
// 7 is the delay; element 6 is neither shown nor written by this page.
std::vector<int> TControllerSettingsPage::PinElementsStored() {
  TMsBaseData& lock = *DataModule().PinBloccoTastiera;
  std::vector<int> elements;
  const int length = lock.GetDetectedDimensionX();
  for (int i = 0; i < length; ++i) elements.push_back(Whole(lock.GetVectorElement(i)));
  return elements;
}

void TControllerSettingsPage::FillKeypadLock() {
  TMsBaseData& lock = *DataModule().PinBloccoTastiera;
  const bool defined = IsDefinedAndLoaded(lock);
  FLabelSicurezza->setVisible(defined);
  FPanelPIN->setVisible(defined);
  if (!defined) return;
  const std::vector<int> elements = PinElementsStored();
  // The edit takes as many digits as the lock stores, so none typed is lost.
  FEditPIN->setMaxLength(std::max(rules::PinDigits(static_cast<int>(elements.size())), 1));
  // Must follow the new length limit: the edit cuts a text to the limit in force when it is set.
  FEditPIN->setText(rules::PinText(elements));
  const int delay = elements.empty() ? 0 : elements.back();
  // Without a PIN the delay shows 0, whatever the lock stores.
  FEditTempoPIN->setValue(FEditPIN->text().isEmpty() ? 0 : rules::ShownDelay(delay));
}

void TControllerSettingsPage::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  TabImpostazioniShow();
}

void TControllerSettingsPage::TabImpostazioniShow() {
  // Only the high four bits choose the picture: revision 0x23 gives 0x20 and shows
  // ImageTastiKTR020, while 0x31 gives 0x30, matches neither Tag and hides both.
  const int revision = DataModule().GetControllerHardwareRevision() & 0xF0;
  for (QLabel* picture : {FImageTastiKTR010, FImageTastiKTR020})
    picture->setVisible(picture->property("Tag").toInt() == revision);
}

// ---- Language, clock and display -------------------------------------------

void TControllerSettingsPage::ComboLingueChange() {
  if (FillingControls().IsRaised()) return;
  DataModule().LinguaAttuale->SetValue(FComboLingue->currentIndex());
}

void TControllerSettingsPage::DatePickerChange() {
  if (FillingControls().IsRaised()) return;
  DataModule().SetControllerDate(ToDateTimeSerial(QDateTime(FDatePicker->date(), QTime(0, 0))));
}

void TControllerSettingsPage::TimePickerChange() {
  if (FillingControls().IsRaised()) return;
  const QTime picked = FTimePicker->time();
  // The time goes out as a fraction of a day: 18.00 is 64800 / 86400 = 0.75. Seconds are left out,
  // as the picker does not show them.
  DataModule().SetControllerTime((picked.hour() * 3600 + picked.minute() * 60) / 86400.0);
}

void TControllerSettingsPage::ButtonDataPCClick() {
  THydroDataModule& m = DataModule();
  // Read once, so date and time belong to the same instant; two readings around midnight could
  // pair the old day with the new time. A clock of 45000.75 gives date 45000 and time 0.75.
  const TDateTime now = m.PcClock().Now();
  const double today = std::floor(now);
  m.SetControllerDate(today);
  m.SetControllerTime(now - today);
  // Without the flag, showing the new time would run TimePickerChange, which would store it again
  // without its seconds.
  const TFillingControls filling(FillingControls());
  ShowControllerClock();
}

void TControllerSettingsPage::TrackBarLuminositaChange() {
  if (FillingControls().IsRaised()) return;
  // The slider reports every move, so a drag writes the values it passes through, not just the
  // last.
  DataModule().DutyLuminositaLCD->SetValue(FTrackBarLuminosita->value());
}

void TControllerSettingsPage::TrackBarContrastoChange() {
  if (FillingControls().IsRaised()) return;
  DataModule().DutyContrastoLCD->SetValue(FTrackBarContrasto->value());
}

void TControllerSettingsPage::ComboScreenModeChange() {
  if (FillingControls().IsRaised()) return;
  DataModule().GestioneDisplay->SetValue(FComboScreenMode->currentIndex());
}

void TControllerSettingsPage::EditTempoScrollDataChange() {
  if (FillingControls().IsRaised()) return;
  TMsBaseData& scroll = *DataModule().TempoScroll;
  scroll.SetValue(rules::StoredScrollTime(FEditTempoScroll->value()));
  // Shows what the item now holds rather than what was typed; the flag keeps a correction from
  // being stored as a new entry. Typing 5 stores 4 and reads back as 5.
  const TFillingControls filling(FillingControls());
  FEditTempoScroll->setValue(rules::ShownScrollTime(Whole(scroll.GetValue())));
}

// ---- Logging period ---------------------------------------------------------

template <typename Visit>
void TControllerSettingsPage::ForEachLoggingSensor(int kind, Visit visit) {
  THydroDataModule& m = DataModule();
  const TDefinitionTable sensors = m.SensorTable();
  for (int entry = 0; entry < sensors.Entries(); ++entry) {
    const int address = sensors.Address(entry);
    const int probe = sensors.Field(entry, kSensorProbe);
    // The order of the tests matters: the unit must be selected before TempoCampionamento is
    // checked, because that item is then read for the selected sensor. The probe number must also
    // lie within its elements.
    if (sensors.Field(entry, kSensorKind) != kind ||
        !IsValidUnitAddress(*m.IdentificativiSlave, address) ||
        !m.Sensore->SelectIfValidAddress(address) || !IsDefinedAndLoaded(*m.TempoCampionamento) ||
        probe >= m.TempoCampionamento->GetDetectedDimensionX())
      continue;
    // The unit is still selected here, so visit can read or write the probe's element directly.
    // The selection is not put back after the loop.
    visit(address, probe);
  }
}

// Shows the period of the current tab's kind and reports each probe whose hours differ from the
// controller's. It stores nothing, so it also runs during a fill and raises the flag itself.
void TControllerSettingsPage::TabPeriodoSensoriChange() {
  const int tab = FTabs->currentIndex();
  if (tab < 0) return;
  THydroDataModule& m = DataModule();
  const TFillingControls filling(FillingControls());
  FComboPeriodoGrafico->setCurrentIndex(-1);
  const int kind = TabKind(tab);
  TMsBaseData& hoursOfKinds = *m.OreCampionamento;
  // A kind beyond the controller's list, or a list not loaded, counts as 0 hours; a probe set to
  // 24 would then be reported as a mismatch.
  const int hours = IsDefinedAndLoaded(hoursOfKinds) && kind < hoursOfKinds.GetDetectedDimensionX()
                        ? Whole(hoursOfKinds.GetVectorElement(kind))
                        : 0;
  const TPageMessages messages = Messages();
  ForEachLoggingSensor(kind, [&](int address, int probe) {
    const int probeHours = Whole(m.TempoCampionamento->GetVectorElement(probe));
    if (probeHours != hours) {
      messages.Refuse(messages.Composed(kMismatchAddress, QString::number(address)) +
                          messages.Composed(kMismatchKind, FTabs->tabText(tab)) +
                          messages.Composed(kMismatchSensorHours, QString::number(probeHours)) +
                          messages.Composed(kMismatchControllerHours, QString::number(hours)),
                      kMismatchCaption);
    }
    // The last sensor visited decides the item shown: probes at 1 and then 2 hours leave the item
    // for 2. Hours missing from kLoggingHours leave the box empty, as does a kind without matching
    // sensors.
    FComboPeriodoGrafico->setCurrentIndex(rules::LoggingItem(probeHours).value_or(-1));
  });
}

void TControllerSettingsPage::ComboPeriodoGraficoChange() {
  if (FillingControls().IsRaised()) return;
  const int tab = FTabs->currentIndex();
  const int item = FComboPeriodoGrafico->currentIndex();
  if (tab < 0 || item < 0) return;
  const int kind = TabKind(tab);
  const TPageMessages messages = Messages();
  if (!messages.AskDefaultNo(messages.Composed(kPeriodQuestion, FTabs->tabText(tab)),
                             kPeriodCaption)) {
    // The box already shows the refused choice, so the page is filled again from the stored
    // values. That rebuilds the tabs and selects the first, hence the search for the user's tab by
    // kind instead of its old index.
    Open(kPageCode);
    for (int other = 0; other < FTabs->count(); ++other) {
      if (TabKind(other) != kind) continue;
      // Blocked so that the handler runs exactly once through the call below, also when this tab
      // is already current and would send no signal.
      const QSignalBlocker quiet(FTabs);
      FTabs->setCurrentIndex(other);
      TabPeriodoSensoriChange();
    }
    return;
  }
  THydroDataModule& m = DataModule();
  const int hours = rules::kLoggingHours[item];
  // The controller's value for the kind and the probes' values are written together;
  // TabPeriodoSensoriChange compares the two and would report a difference.
  if (IsDefinedAndLoaded(*m.OreCampionamento) && kind < m.OreCampionamento->GetDetectedDimensionX())
    m.OreCampionamento->SetVectorElement(kind, hours);
  ForEachLoggingSensor(
      kind, [&](int, int probe) { m.TempoCampionamento->SetVectorElement(probe, hours); });
}

// ---- Keypad lock -------------------------------------------------------------

bool TControllerSettingsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEditPIN && event->type() == QEvent::KeyPress)
    return EditPINKeyPress(static_cast<const QKeyEvent&>(*event));
  return TPage::eventFilter(watched, event);
}

bool TControllerSettingsPage::EditPINKeyPress(const QKeyEvent& key) {
  // The only way a typed PIN reaches the lock; leaving the field does not store it.
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    StorePin();
    return true;
  }
  if (key.key() == Qt::Key_Backspace) return false;
  const QString typed = key.text();
  // So 2 passes while 7 or a letter is stopped. Arrow keys carry no text and shortcuts such as
  // Ctrl+V at most a control character, so both go on to the edit, where the validator checks what
  // is pasted.
  const bool digit = typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'3';
  // Moving and selecting keys pass; every other character is swallowed.
  return !digit && !typed.isEmpty() && typed[0].isPrint();
}

// Writes every digit element, padding a short PIN: with 8 elements, "123" stores 1, 2, 3, 255,
// 255, 255 and leaves the last two alone. An empty text therefore clears all the digits.
void TControllerSettingsPage::StorePin() {
  TMsBaseData& lock = *DataModule().PinBloccoTastiera;
  const std::vector<int> digits =
      rules::PinElements(FEditPIN->text(), lock.GetDetectedDimensionX());
  for (int i = 0; i < static_cast<int>(digits.size()); ++i) lock.SetVectorElement(i, digits[i]);
  // The next digit typed replaces the whole PIN instead of extending it.
  FEditPIN->selectAll();
}

void TControllerSettingsPage::EditTempoPINDataChange() {
  if (FillingControls().IsRaised()) return;
  TMsBaseData& lock = *DataModule().PinBloccoTastiera;
  // The delay is the last element, whatever the lock's length; an empty lock gives -1 and nothing
  // is written.
  const int last = lock.GetDetectedDimensionX() - 1;
  if (last < 0) return;
  lock.SetVectorElement(last, rules::DelayElement(FEditTempoPIN->value()));
  const TFillingControls filling(FillingControls());
  FEditTempoPIN->setValue(rules::ShownDelay(Whole(lock.GetVectorElement(last))));
}

void TControllerSettingsPage::ButtonSbloccoTastieraClick() {
  if (!Messages().Ask(kUnlockQuestion, kUnlockCaption)) return;
  // Clearing the first element is enough: PinText stops at the first value that is not a digit, so
  // the PIN reads as empty although later digits and the delay stay stored.
  DataModule().PinBloccoTastiera->SetVectorElement(0, kNoDigit);
  FEditPIN->clear();
}

}  // namespace reefdesk
