/*
 * Shows one function key at a time, chosen by tab, with its name, activation mode, time limit and
 * the outlet and dimmer rows that it switches. TabControlTastiFunzioneChange re-reads the key from
 * the data module, and FillEntries lists its rows, giving each grid line an object that packs the
 * row's model and index. The actions unpack that object, change the module's tables and then
 * refill the page. FKeyEntrySelection carries the line to select across a refill, so it has to be
 * set before one. While the filling mark is raised, changes made by the page itself are not stored
 * as the user's.
 */
#include "functionkeys_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "form_tasti_funzione.h"
#include "function_key_rows.h"
#include "function_key_rules.h"
#include "hydro_data_module.h"
#include "light_channels.h"
#include "loaded_table.h"
#include "output_reference.h"
#include "string_grid.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

using namespace encodings;
using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kProgramma = fieldIndex(ItemId::UsciteShortCut, "Programma");
constexpr int kUscita = fieldIndex(ItemId::UsciteShortCut, "Uscita");
constexpr int kOwner = fieldIndex(ItemId::DimmerXYTastiFunzione, "IndiceETipoProgramma");
constexpr int kModello = fieldIndex(ItemId::DimmerXYTastiFunzione, "Modello");
constexpr int kDevice = fieldIndex(ItemId::DimmerXYTastiFunzione, "DispositivoEUscita");
constexpr int kIntensita = fieldIndex(ItemId::DimmerXYTastiFunzione, "Intensita");
// A negative index for a field stops the build here instead of reaching the vector calls at run
// time.
static_assert(kProgramma >= 0 && kUscita >= 0 && kOwner >= 0 && kModello >= 0 && kDevice >= 0 &&
              kIntensita >= 0);

// The owner field keeps the row's kind from bit 6 upwards: 133 >> 6 is 2, with the low six bits,
// 5, left for the rest.
constexpr int kRowKindShift = 6;
constexpr int kOldLayout = 1;
constexpr int kNewerFirmware = 0x700;
constexpr int kOnText = 120;
constexpr int kOffText = 121;
constexpr int kNotDefinedText = 637;
constexpr int kAllPumpsText = 988;
constexpr int kAllChannelsText = 989;
constexpr int kNoRoomText = 994;
constexpr int kNoCopyRoomText = 258;
constexpr int kOutletCaption = 283;
constexpr int kDeleteText = 260;
constexpr int kDeleteCaption = 261;
constexpr int kColumnWidths[] = {24, 240, 80};

constexpr const char* kKeyActions[] = {"ActionKeyInsert", "ActionKeyModify", "ActionKeyDuplicate",
                                       "ActionKeyDelete"};

QToolButton* ActionButton(QAction& action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  // Drops the leading "Action" from the name, so ActionKeyInsert gets a button called
  // ButtonKeyInsert.
  button->setObjectName(QStringLiteral("Button") + action.objectName().mid(6));
  button->setDefaultAction(&action);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

int Field(TMsBaseData& item, int row, int field) {
  return static_cast<int>(item.GetVectorField(row, field));
}

}  // namespace

// The order matters: the handlers connect to controls and actions that CreateControls makes, and
// the captions name those controls.
TFunctionKeyPage::TFunctionKeyPage(QWidget* parent)
    : TPage(QStringLiteral("TabTastiFunzione"), parent) {
  CreateControls();
  BindHandlers();
  SetCaptions({Control(QStringLiteral("LabelFunzioni"), 412),
               Items(QStringLiteral("TabControlTastiFunzione"), {413, 414, 415, 416}),
               Control(QStringLiteral("LabelNomeFunzione"), 112),
               Control(QStringLiteral("LabelAttivazione"), 417),
               Items(QStringLiteral("ComboAttivazione"), {121, 418, 419, 420}),
               Control(QStringLiteral("LabelTempoMassimo"), 421),
               Control(QStringLiteral("LabelUsciteFunzione"), 705),
               CaptionHint(QStringLiteral("ActionKeyInsert"), 34, 422),
               CaptionHint(QStringLiteral("ActionKeyModify"), 35, 423),
               CaptionHint(QStringLiteral("ActionKeyDelete"), 37, 424),
               CaptionHint(QStringLiteral("ActionKeyDuplicate"), 36, 425),
               Headers(QStringLiteral("StringGridTasti"), {166, 167})});
}

void TFunctionKeyPage::CreateControls() {
  // The actions come first because the buttons and the popup menu below fetch them through
  // PageAction.
  for (const char* name : kKeyActions) MakeNamed<QAction>(name, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeNamed<QLabel>("LabelFunzioni", this));
  FTabs = MakeNamed<QTabBar>("TabControlTastiFunzione", this);
  for (int key = 0; key < kFunctionKeyCount; ++key) FTabs->addTab(QString::number(key + 1));
  layout->addWidget(FTabs);
  auto* form = new QFormLayout;
  FEditNome = MakeNamed<QLineEdit>("EditNomeFunzione", this);
  FEditNome->setMaxLength(functionkeys::kNameLength);
  FEditNome->installEventFilter(this);
  FComboAttivazione = MakeNamed<QComboBox>("ComboAttivazione", this);
  FLabelTempoMassimo = MakeNamed<QLabel>("LabelTempoMassimo", this);
  FTimeMaxDuration = MakeTimePicker(this, "TimeMaxDuration", HoursMinutesSecondsFormat());
  form->addRow(MakeNamed<QLabel>("LabelNomeFunzione", this), FEditNome);
  form->addRow(MakeNamed<QLabel>("LabelAttivazione", this), FComboAttivazione);
  form->addRow(FLabelTempoMassimo, FTimeMaxDuration);
  layout->addLayout(form);
  layout->addWidget(MakeNamed<QLabel>("LabelUsciteFunzione", this));
  // Starts with the heading row and one line, the smallest size FillEntries goes back to.
  FGrid = new TStringGrid(this, 3, 2);
  FGrid->setObjectName(QStringLiteral("StringGridTasti"));
  FGrid->SetFixedCols(1);
  FGrid->SetFixedRows(1);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int col = 0; col < 3; ++col) FGrid->SetColWidths(col, kColumnWidths[col]);
  FGrid->SetScrollBars(TScrollStyle::ssVertical);
  // Makes the grid send customContextMenuRequested, which BindHandlers answers with the popup
  // menu.
  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  FGrid->installEventFilter(this);
  AddScaledGrid(*FGrid, TGridFit::ColumnsOnly);
  layout->addWidget(FGrid, 1);
  auto* buttons = new QHBoxLayout;
  auto* popup = MakeNamed<QMenu>("PopupMenuTasti", this);
  for (const char* name : kKeyActions) {
    buttons->addWidget(ActionButton(PageAction(name), this));
    popup->addAction(&PageAction(name));
  }
  buttons->addStretch();
  layout->addLayout(buttons);
}

void TFunctionKeyPage::BindHandlers() {
  // Wraps a handler without parameters, so that the checked flag sent by triggered is dropped.
  auto on = [this](const char* name, void (TFunctionKeyPage::*handler)()) {
    connect(&PageAction(name), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  on("ActionKeyInsert", &TFunctionKeyPage::ActionKeyInsertExecute);
  on("ActionKeyModify", &TFunctionKeyPage::ActionKeyModifyExecute);
  on("ActionKeyDuplicate", &TFunctionKeyPage::ActionKeyDuplicateExecute);
  on("ActionKeyDelete", &TFunctionKeyPage::ActionKeyDeleteExecute);
  // The caption pass refills the tabs of a page that may not be shown, nor
  // connected: only a shown page fills itself.
  connect(FTabs, &QTabBar::currentChanged, this, [this] {
    if (!FillingControls().IsRaised() && isVisible()) TabControlTastiFunzioneChange();
  });
  // activated is sent for the user's choice and not for setCurrentIndex, so this connection needs
  // no filling test. timeChanged below is sent for both, and without its test a time merely shown
  // would be written back to the controller.
  connect(FComboAttivazione, &QComboBox::activated, this, [this] { ComboAttivazioneChange(); });
  connect(FTimeMaxDuration, &QTimeEdit::timeChanged, this, [this] {
    if (!FillingControls().IsRaised()) TimeMaxDurationChange();
  });
  connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    findChild<QMenu*>(QStringLiteral("PopupMenuTasti"))->popup(FGrid->viewport()->mapToGlobal(at));
  });
}

// Dereferences the result of the search, so the name must belong to an action CreateControls has
// made.
QAction& TFunctionKeyPage::PageAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

// Watches the name edit and the grid. The edit's focus and key events decide when a name is
// stored, and Enter on the grid opens the popup menu at the current line. Enter is swallowed in
// both places; other events go on to the base class.
bool TFunctionKeyPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEditNome) {
    if (event->type() == QEvent::FocusIn) EditNomeFunzioneEnter();
    if (event->type() == QEvent::FocusOut) EditNomeFunzioneExit();
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Runs before the test for Enter, so each key press in the edit counts as typing.
      EditNomeFunzioneKeyDown();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EditNomeFunzioneKeyPress();
        return true;
      }
    }
  }
  if (watched == FGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      findChild<QMenu*>(QStringLiteral("PopupMenuTasti"))
          ->popup(FGrid->viewport()->mapToGlobal(FGrid->CellRect(0, FGrid->Row()).bottomRight()));
      return true;
    }
  }
  return TPage::eventFilter(watched, event);
}

// The tab is set to the first key with the filling mark raised, and the page is then filled by a
// direct call. That fills it once, whether or not the tab index changed.
bool TFunctionKeyPage::Open(int) {
  TabTastiFunzioneShow();
  {
    const TFillingControls filling(FillingControls());
    FTabs->setCurrentIndex(0);
  }
  // -1 stands for no entry, so the line selected on an earlier visit is not looked for.
  FKeyEntrySelection = -1;
  TabControlTastiFunzioneChange();
  return true;
}

void TFunctionKeyPage::TabTastiFunzioneShow() {
  // The old layout shows its time limit as minutes and seconds, without hours.
  FTimeMaxDuration->setDisplayFormat(DataModule().GetFunctionKeyLayout() == kOldLayout
                                         ? MinutesSecondsFormat()
                                         : HoursMinutesSecondsFormat());
}

// Refills the page for the chosen key. The actions also end here, whether they changed something
// or were cancelled in the dialog, so the grid matches the tables again.
void TFunctionKeyPage::TabControlTastiFunzioneChange() {
  const int key = Key();
  // Without a current tab there is no key to read, and the page stays as it is.
  if (key < 0 || key >= kFunctionKeyCount) return;
  THydroDataModule& module = DataModule();
  const TFillingControls filling(FillingControls());
  FEditNome->setText(functionkeys::KeyName(module.NomeShortCut->GetStringElement(key)));
  const int mode = module.GetFunctionKeyType(key);
  // A mode beyond the combo's items shows no choice at all: with four items, a stored 7 gives
  // index -1.
  FComboAttivazione->setCurrentIndex(mode < FComboAttivazione->count() ? mode : -1);
  const bool timed = mode == functionkeys::kTimedMode;
  FLabelTempoMassimo->setVisible(timed);
  FTimeMaxDuration->setVisible(timed);
  if (timed)
    ShowStoredTime();
  else
    SetPickerSeconds(*FTimeMaxDuration, 0);
  FillEntries();
}

void TFunctionKeyPage::ShowStoredTime() {
  // Raises the mark itself because ComboAttivazioneChange and TimeMaxDurationChange call this with
  // no mark of their own.
  const TFillingControls filling(FillingControls());
  SetPickerSeconds(*FTimeMaxDuration, DataModule().GetFunctionKeyTime(Key()));
}

void TFunctionKeyPage::AddEntry(int object, const QString& device, const QString& state) {
  const int row = FGrid->Objects(0, 0) + 1;
  if (row >= FGrid->RowCount()) FGrid->SetRowCount(row + 1);
  FGrid->SetCells(0, row, QString::number(row));
  FGrid->SetObjects(0, row, object);
  FGrid->SetCells(1, row, device);
  FGrid->SetCells(2, row, state);
  FGrid->SetObjects(0, 0, row);
  // Finds the remembered entry again by its packed object, since its line number may differ after
  // a change.
  if (object == FKeyEntrySelection) FGrid->SetCurrentCell(1, row);
}

// Lists the key's outlet rows first and its dimmer rows after them. FillEntries must reset the
// count before the first AddEntry, which builds on it.
void TFunctionKeyPage::FillEntries() {
  THydroDataModule& module = DataModule();
  const TPageMessages texts = Messages();
  const int key = Key();
  // Cuts the grid to the heading and one line, and empties that line, because it stays on show
  // when the key has no entries.
  FGrid->SetRowCount(2);
  for (int col = 0; col < FGrid->ColCount(); ++col) {
    FGrid->SetCells(col, 1, QString());
    FGrid->SetObjects(col, 1, 0);
  }
  FGrid->SetObjects(0, 0, 0);
  const auto onOffText = [&](bool on) { return texts.Text(on ? kOnText : kOffText); };
  TMsBaseData& outlets = *module.UsciteShortCut;
  const int powerUnits = LoadedElementCount(*module.DefinizioneCiabatte);
  for (int row = 0; row < LoadedElementCount(outlets); ++row) {
    const int programma = Field(outlets, row, kProgramma);
    // The table holds the rows of all keys, so the others are passed over.
    if (KeyOfRow(programma) != key) continue;
    const auto uscita = static_cast<std::uint8_t>(Field(outlets, row, kUscita));
    const int unit = OutputReferenceUnit(uscita);
    QString device = texts.Text(kNotDefinedText);
    // An outlet on a unit beyond the loaded definitions is still listed, as not defined, so that
    // the user can modify or delete it.
    if (unit < powerUnits) {
      const int address = static_cast<int>(module.GetPowerUnitField(unit, false));
      // Name 0 is the device's own and the outputs follow, so output 0 is found at 1 and output 3
      // at 4.
      device = module.GetDeviceName(address, 0) + QStringLiteral(" - ") +
               module.GetDeviceName(address, OutputReferenceOutput(uscita) + 1);
    }
    AddEntry(KeyEntryObject(kOutletModel, row), device, onOffText(KeyRowSwitchesOn(programma)));
  }
  TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
  // The dimmer table is read only with firmware above this version and when the table itself is
  // defined.
  if (module.ControllerFirmwareAbove(kNewerFirmware) != 0 && dimmers.GetDefined()) {
    for (int row = 0; row < LoadedElementCount(dimmers); ++row) {
      const int owner = Field(dimmers, row, kOwner);
      const int model = Field(dimmers, row, kModello);
      // The row must be of the function-key kind, belong to this key and be a pump or light row.
      // The kind is tested too because the key number alone does not tell whose row it is.
      if (owner >> kRowKindShift != kKeyRowKind || KeyOfRow(owner) != key ||
          (model != kDimmerPumpModel && model != kDimmerLightModel))
        continue;
      const bool light = model == kDimmerLightModel;
      const TDefinitionTable units(
          light ? *module.DefinizioneDimmerLuce : *module.DefinizioneDimmerPompe,
          definition_fields::kUnitAddress);
      const auto reference = static_cast<std::uint8_t>(Field(dimmers, row, kDevice));
      const int unit = OutputReferenceUnit(reference);
      const int output = OutputReferenceOutput(reference);
      const int intensity = Field(dimmers, row, kIntensita);
      // An unknown unit has no address to take names from, so the entry shows the plain intensity
      // and stays open to changes.
      if (!units.HasEntry(unit)) {
        AddEntry(KeyEntryObject(model, row), texts.Text(kNotDefinedText),
                 QString::number(intensity));
        continue;
      }
      const int address = units.Address(unit);
      bool onOff = false;
      if (light) {
        // IsOnOffLightChannel is given no unit, so the unit has to be selected before the call. An
        // entry for all channels has no single channel to ask about and shows its intensity.
        module.SelectDimmerLightUnit(unit);
        onOff = output != kAllOutputs && IsOnOffLightChannel(module, output);
      }
      const QString outputText = output != kAllOutputs
                                     ? module.GetDeviceName(address, output + 1)
                                     : texts.Text(light ? kAllChannelsText : kAllPumpsText);
      AddEntry(KeyEntryObject(model, row),
               module.GetDeviceName(address, 0) + QStringLiteral(" - ") + outputText,
               onOff ? onOffText(intensity != 0) : QString::number(intensity));
    }
  }
  FGrid->viewport()->update();
}

int TFunctionKeyPage::CurrentEntry() const {
  const int entries = FGrid->Objects(0, 0);
  const int row = FGrid->Row();
  return entries > 0 && row >= 1 && row <= entries ? FGrid->Objects(0, row) : -1;
}

// Together with EditNomeFunzioneKeyDown this makes leaving the edit without pressing a key write
// nothing to the controller.
void TFunctionKeyPage::EditNomeFunzioneEnter() { FKeyNameTyped = false; }

void TFunctionKeyPage::EditNomeFunzioneKeyDown() { FKeyNameTyped = true; }

void TFunctionKeyPage::EditNomeFunzioneExit() {
  if (FKeyNameTyped) StoreName();
}

void TFunctionKeyPage::EditNomeFunzioneKeyPress() {
  StoreName();
  FEditNome->selectAll();
}

void TFunctionKeyPage::StoreName() {
  const int key = Key();
  if (key < 0 || key >= kFunctionKeyCount) return;
  TMsBaseData& names = *DataModule().NomeShortCut;
  // The row is read again at this point, so the leading bytes that go back are the controller's
  // current ones.
  names.SetStringElement(key,
                         functionkeys::KeyNameRow(names.GetStringElement(key), FEditNome->text(),
                                                  names.GetDetectedDimensionX()));
}

void TFunctionKeyPage::ComboAttivazioneChange() {
  const int key = Key();
  THydroDataModule& module = DataModule();
  // No choice counts as mode 0, off.
  const int mode = std::max(FComboAttivazione->currentIndex(), 0);
  const bool timed = mode == functionkeys::kTimedMode;
  FLabelTempoMassimo->setVisible(timed);
  FTimeMaxDuration->setVisible(timed);
  if (timed) {
    // Choosing the timed mode brings up the time already stored and writes no new one.
    ShowStoredTime();
  } else {
    // The time goes first, so the controller never holds a key switched
    // without time limit that still has one.
    module.SetFunctionKeyTime(key, 0);
    // Without the mark, resetting the picker would run TimeMaxDurationChange and send the time a
    // second time.
    const TFillingControls filling(FillingControls());
    SetPickerSeconds(*FTimeMaxDuration, 0);
  }
  module.SetFunctionKeyType(key, static_cast<std::uint8_t>(mode));
}

void TFunctionKeyPage::TimeMaxDurationChange() {
  const int seconds = PickerSeconds(*FTimeMaxDuration);
  // A time above the controller's limit is not stored; the picker goes back to the stored one.
  if (seconds > DataModule().GetFunctionKeyMaxTime()) {
    ShowStoredTime();
    return;
  }
  DataModule().SetFunctionKeyTime(Key(), static_cast<unsigned>(seconds));
}

// Tells whether the row still exists and is a function-key row of this model. The range tests come
// before the fields are read, so a stale or negative row is answered with false.
bool TFunctionKeyPage::IsDimmerRowOfKeyModel(int row, int model) {
  TMsBaseData& dimmers = *DataModule().DimmerXYTastiFunzione;
  return dimmers.GetDefined() && row >= 0 && row < LoadedElementCount(dimmers) &&
         Field(dimmers, row, kOwner) >> kRowKindShift == kKeyRowKind &&
         Field(dimmers, row, kModello) == model;
}

bool TFunctionKeyPage::DimmerUnitsPresent() {
  return DataModule().HasDimmerLightUnits() || DataModule().HasDimmerPumpUnits();
}

// Returns -1 when no row is free, which the callers test before writing.
int TFunctionKeyPage::FirstFreeOutletRow() {
  TMsBaseData& outlets = *DataModule().UsciteShortCut;
  for (int row = 0; row < LoadedElementCount(outlets); ++row)
    if (KeyOfRow(Field(outlets, row, kProgramma)) == kFreeKeyOutletRow) return row;
  return -1;
}

// An empty result means the dialog was cancelled; otherwise it tells where the entry now is, which
// may be another model or row.
std::optional<TKeyActionEntry> TFunctionKeyPage::RunDialog(const TKeyActionEntry& entry) {
  TFormTastiFunzione dialog(DataModule(), Key(), entry, this);
  if (DataModule().Ui().RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.Entry();
}

void TFunctionKeyPage::ActionKeyInsertExecute() {
  THydroDataModule& module = DataModule();
  // Room is checked before the dialog opens: one free outlet row is enough, and otherwise the
  // dimmer table must have room and a dimmer unit must be present.
  bool room = FirstFreeOutletRow() >= 0;
  if (!room && module.DimmerXYTastiFunzione->GetDefined() && DimmerUnitsPresent())
    room = module.CountComplexProgramRows(*module.DimmerXYTastiFunzione, -1, kKeyRowKind,
                                          kDimmerLightModel) > 0;
  if (!room) {
    Messages().Refuse(kNoRoomText, kOutletCaption);
    return;
  }
  // An empty entry opens the dialog for a new action. A cancelled dialog leaves the remembered
  // selection alone.
  if (const auto stored = RunDialog({}))
    FKeyEntrySelection = KeyEntryObject(stored->Model, stored->Row);
  TabControlTastiFunzioneChange();
}

void TFunctionKeyPage::ActionKeyModifyExecute() {
  const int object = CurrentEntry();
  if (object < 0) return;
  const TKeyActionEntry entry{KeyEntryRow(object), KeyEntryModel(object)};
  // The list may be older than the table, so a dimmer row is checked again before it is opened.
  if (entry.Model != kOutletModel && !IsDimmerRowOfKeyModel(entry.Row, entry.Model)) return;
  // Set before the dialog, so that cancelling keeps the line selected; a stored entry replaces it
  // with its new place.
  FKeyEntrySelection = object;
  if (const auto stored = RunDialog(entry))
    FKeyEntrySelection = KeyEntryObject(stored->Model, stored->Row);
  TabControlTastiFunzioneChange();
}

// The copy is written to the table first and then opened in the dialog. Accepting keeps it, and
// cancelling removes it and restores the values saved here. A copy for which no row was found ends
// in the refusal below.
void TFunctionKeyPage::ActionKeyDuplicateExecute() {
  const int object = CurrentEntry();
  if (object < 0) return;
  THydroDataModule& module = DataModule();
  TMsBaseData& outlets = *module.UsciteShortCut;
  TMsBaseData& dimmers = *module.DimmerXYTastiFunzione;
  const TKeyActionEntry original{KeyEntryRow(object), KeyEntryModel(object)};
  TKeyActionEntry copy{-1, original.Model};
  // What the copy overwrites, put back when the copy is cancelled.
  int overwritten[2] = {0, 0};
  {
    // The scope ends before the message or the dialog, so neither appears under the hourglass.
    const THourGlassCursor hourGlass(module.Ui());
    if (original.Model == kOutletModel) {
      const int free = FirstFreeOutletRow();
      if (free >= 0 && original.Row < LoadedElementCount(outlets)) {
        const int programma = Field(outlets, original.Row, kProgramma);
        const int uscita = Field(outlets, original.Row, kUscita);
        // Only the output needs saving: the row's other field is known to be kFreeKeyOutletRow,
        // since the row was free.
        overwritten[0] = Field(outlets, free, kUscita);
        outlets.SetVectorField(free, kUscita, uscita);
        // Written after the output, so the row belongs to the key only once it names the right
        // outlet.
        outlets.SetVectorField(free, kProgramma, programma);
        copy.Row = free;
      }
    } else if (dimmers.GetDefined() && DimmerUnitsPresent() &&
               IsDimmerRowOfKeyModel(original.Row, original.Model) &&
               module.CountComplexProgramRows(dimmers, -1, kKeyRowKind, original.Model) > 0) {
      // Read before the insert, which may move the entry's row.
      const int device = Field(dimmers, original.Row, kDevice);
      const int intensity = Field(dimmers, original.Row, kIntensita);
      const int last = LoadedElementCount(dimmers) - 1;
      // The last row's device and intensity are saved before the insert and compared again after a
      // cancelled copy has been deleted.
      overwritten[0] = Field(dimmers, last, kDevice);
      overwritten[1] = Field(dimmers, last, kIntensita);
      copy.Row =
          module.InsertComplexProgramRows(dimmers, Key(), 1, true, kKeyRowKind, original.Model);
      if (copy.Row >= 0) {
        dimmers.SetVectorField(copy.Row, kDevice, device);
        dimmers.SetVectorField(copy.Row, kIntensita, intensity);
      }
    }
  }
  if (copy.Row < 0) {
    Messages().Refuse(kNoCopyRoomText, kOutletCaption);
    return;
  }
  if (const auto stored = RunDialog(copy)) {
    FKeyEntrySelection = KeyEntryObject(stored->Model, stored->Row);
  } else {
    const THourGlassCursor hourGlass(module.Ui());
    if (copy.Model == kOutletModel) {
      // Frees the row before its old output returns, the reverse of the order used for the copy,
      // so the key never owns the restored output.
      outlets.SetVectorField(copy.Row, kProgramma, kFreeKeyOutletRow);
      outlets.SetVectorField(copy.Row, kUscita, overwritten[0]);
    } else {
      module.DeleteComplexProgramRows(dimmers, copy.Row, true, kKeyRowKind, copy.Model);
      const int last = LoadedElementCount(dimmers) - 1;
      // Each field is written only when it differs, which spares the controller a needless write.
      if (Field(dimmers, last, kDevice) != overwritten[0])
        dimmers.SetVectorField(last, kDevice, overwritten[0]);
      if (Field(dimmers, last, kIntensita) != overwritten[1])
        dimmers.SetVectorField(last, kIntensita, overwritten[1]);
    }
    // A cancelled copy leaves the original entry selected.
    FKeyEntrySelection = object;
  }
  TabControlTastiFunzioneChange();
}

void TFunctionKeyPage::ActionKeyDeleteExecute() {
  const int object = CurrentEntry();
  // The question is asked only when an entry is selected, and No is its default answer.
  if (object < 0 || !Messages().AskDefaultNo(kDeleteText, kDeleteCaption)) return;
  THydroDataModule& module = DataModule();
  const int row = KeyEntryRow(object);
  const int model = KeyEntryModel(object);
  {
    const THourGlassCursor hourGlass(module.Ui());
    if (model == kOutletModel) {
      // Freeing an outlet row changes only its owner; the output stays in the row until it is used
      // again.
      if (row < LoadedElementCount(*module.UsciteShortCut))
        module.UsciteShortCut->SetVectorField(row, kProgramma, kFreeKeyOutletRow);
    } else if (IsDimmerRowOfKeyModel(row, model)) {
      module.DeleteComplexProgramRows(*module.DimmerXYTastiFunzione, row, true, kKeyRowKind, model);
    }
  }
  // The deleted entry's object must not be looked for in the refill, as another row may have taken
  // its index.
  FKeyEntrySelection = -1;
  TabControlTastiFunzioneChange();
}

}  // namespace reefdesk
