/*
 * Edits the records of one dimmer pump program as a column of profile charts beside a panel of
 * editors. The records stay in the data module, whose FDimmerPumpProgram is the selection that
 * charts, editors and actions share. Selecting a chart loads its record into the editors; in
 * editing mode a drag changes the chart first and the editors when it ends. Confirm stores a
 * record built from the editors, cancel discards the edits, and both then rebuild the charts from
 * the module. The save button writes the program's period and closes the dialog.
 */
#include "form_grafico_pompe_d.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "apply_captions.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "time_pickers.h"

namespace reefdesk {

namespace {

using namespace dimmerpumps;
using dictionary::fieldIndex;
using dictionary::ItemId;
using dimmers::TDimmerPumpProgram;

constexpr int kRefusal = 792;
constexpr int kCaption = 899;
constexpr int kDeleteQuestion = 941;
constexpr int kNoFreePump = 953;
constexpr int kPointHint = 217;
constexpr int kPointValue = 218;
constexpr int kKindTitles[] = {921, 922, 923};
constexpr int kOtherKindTitle = 942;
constexpr int kKindEntries[] = {934, 935, 936};
constexpr int kVisibleRows = 4;
// The form's size as designed, kept on a screen too small for 80 % of it.
constexpr int kDesignWidth = 900;
constexpr int kDesignHeight = 650;
constexpr int kSmallestChartWidth = 400;
constexpr int kNewBaseLevel = 30;
constexpr int kNewPeakLevel = 100;
constexpr int kLowestRevisionOneLevel = 10;
constexpr int kSecondsPerDay = 86400;
constexpr double kLaterExtendFactor = 0.02;
constexpr int kMinField = fieldIndex(ItemId::AttributiDimmerPompe, "MinPercentage");
constexpr int kMaxField = fieldIndex(ItemId::AttributiDimmerPompe, "MaxPercentage");

TDefinitionTable DimmerPumpUnits(THydroDataModule& module) {
  return {*module.DefinizioneDimmerPompe, definition_fields::kUnitAddress,
          definition_fields::kUnitCount};
}

TCaptionTable EditorCaptions() {
  return {Control("LabelHintNewProgram", 950),
          Control("LabelPompa", 782),
          CaptionOnly("ActionInsertPompaD", 34),
          CaptionOnly("ActionDeletePompaD", 37),
          CaptionOnly("ActionModifyPompaD", 35),
          CaptionOnly("ActionConfirmNewPompaD", 504),
          CaptionOnly("ActionCancelNewPompaD", 185),
          Control("LabelRiferimenti", 927),
          Control("LabelTipoProgramma", 430),
          Control("LabelPotenzaMin", 928),
          Control("LabelPotenzaMax", 929),
          Control("LabelTempoSalita", 930),
          Control("LabelTempoMax", 931),
          Control("LabelTempoDiscesa", 932),
          Control("ButtonConfermaPompa", 960),
          Control("ButtonAnnullaPompa", 21),
          Control("CheckGiornoInteroPompeD", 280),
          Control("LabelDa", 118),
          Control("LabelA", 119)};
}

}  // namespace

TFormGraficoPompeD::TFormGraficoPompeD(QWidget* owner, THydroDataModule& module, int mode,
                                       const QString& caption, int program)
    : QDialog(owner), FModule(module), FProgram(program) {
  setObjectName(QStringLiteral("FormGraficoPompeD"));
  setModal(true);
  BuildControls();
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  // The division comes first, so sizes go by whole hundreds of pixels: 1920 by 1080 gives 19 * 80
  // = 1520 by 10 * 80 = 800. A width of 999 gives 720 and falls back to the designed size, while
  // 1000 gives 800 and passes.
  if (screen.width() / 100 * 80 > 750) {
    resize(screen.width() / 100 * 80, screen.height() / 100 * 80);
  } else {
    resize(kDesignWidth, kDesignHeight);
  }
  FFirstRecord = FModule.FindDimmerPumpProgram(FProgram);
  ApplyTexts();
  setWindowTitle(caption);
  const TDimmerPumpProgram* first = FModule.GetDimmerPumpProgram(FFirstRecord);
  if (FFirstRecord == kNone || first == nullptr) {
    FWholeDay->setChecked(false);
    CheckGiornoInteroPompeDClick();
  } else {
    // Records hold the period in steps of two seconds: a StartTime of 10800 is 21600 s, or 06:00,
    // and a full day ends at 43200 * 2 = 86400.
    const int start = static_cast<int>(first->StartTime) * 2;
    const int end = static_cast<int>(first->EndTime) * 2;
    FWholeDay->setChecked(start == 0 && end == kSecondsPerDay);
    // setChecked() does not emit clicked(), so the handler is called by hand. It zeroes both
    // pickers, which is why the stored times are set after it.
    CheckGiornoInteroPompeDClick();
    if (!FWholeDay->isChecked()) {
      // Cut to whole minutes because the pickers show hours and minutes: 21658 becomes 21600.
      SetPickerSeconds(*FStart, start / 60 * 60);
      SetPickerSeconds(*FEnd, end / 60 * 60);
    }
  }
  BuildProgramCharts(kNone);
  // Goes straight into editing a new record. The charts must have been built before, since that
  // also fills FFreePumps, without which the insertion returns at once.
  if (mode == kNewProgram) ActionInsertPompaDExecute();
}

QAction& TFormGraficoPompeD::DialogAction(const char* name) const {
  return *findChild<QAction*>(QString::fromLatin1(name));
}

TPageMessages TFormGraficoPompeD::Messages() const {
  return TPageMessages(FModule.Ui(), *FModule.Translator);
}

void TFormGraficoPompeD::BuildControls() {
  auto* layout = new QGridLayout(this);
  auto named = [this](auto* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
  };
  FPanelTempo = named(new QWidget(this), "PanelTempoValidita");
  auto* period = new QHBoxLayout(FPanelTempo);
  FWholeDay = named(new QCheckBox(FPanelTempo), "CheckGiornoInteroPompeD");
  FLabelDa = named(new QLabel(FPanelTempo), "LabelDa");
  FLabelA = named(new QLabel(FPanelTempo), "LabelA");
  const QString hoursMinutes = QStringLiteral("HH'h") + TimeSeparator() + QStringLiteral("mm'm'");
  FStart = MakeTimePicker(FPanelTempo, "TimeInizio", hoursMinutes);
  FEnd = MakeTimePicker(FPanelTempo, "TimeFine", hoursMinutes);
  for (QWidget* widget :
       std::initializer_list<QWidget*>{FWholeDay, FLabelDa, FStart, FLabelA, FEnd})
    period->addWidget(widget);
  period->addStretch(1);
  connect(FWholeDay, &QCheckBox::clicked, this, [this] { CheckGiornoInteroPompeDClick(); });
  layout->addWidget(FPanelTempo, 0, 0, 1, 2);

  FScrollBox = named(new QScrollArea(this), "ScrollBoxCharts");
  FScrollBox->setWidgetResizable(true);
  FChartArea = new QWidget;
  FChartLayout = new QVBoxLayout(FChartArea);
  FChartLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch stays last in the layout and takes the spare height; BuildProgramCharts inserts
  // the chart panels in front of it.
  FChartLayout->addStretch(1);
  FScrollBox->setWidget(FChartArea);
  layout->addWidget(FScrollBox, 1, 0);
  FHintNewProgram = named(new QLabel(this), "LabelHintNewProgram");
  FHintNewProgram->setAlignment(Qt::AlignCenter);
  // The hint shares the grid cell of the scroll box, and BuildProgramCharts shows one of the two,
  // depending on whether the program has records.
  layout->addWidget(FHintNewProgram, 1, 0);

  FSidePanel = named(new QWidget(this), "BoxValueProgPompa");
  auto* side = new QGridLayout(FSidePanel);
  side->addWidget(named(new QLabel(FSidePanel), "LabelRiferimenti"), 0, 0, 1, 2);
  side->addWidget(named(new QLabel(FSidePanel), "LabelPompa"), 1, 0);
  FComboPompa = named(new QComboBox(FSidePanel), "ComboPompa");
  side->addWidget(FComboPompa, 1, 1);
  side->addWidget(named(new QLabel(FSidePanel), "LabelTipoProgramma"), 2, 0);
  FComboTipo = named(new QComboBox(FSidePanel), "ComboTipo");
  side->addWidget(FComboTipo, 2, 1);
  auto level = [&](const char* label, const char* name, int row) {
    side->addWidget(named(new QLabel(FSidePanel), label), row, 0);
    auto* edit = named(new TNumericEditEx(FSidePanel), name);
    edit->SetLabelPresent(false);
    edit->SetPrecision(0);
    // Confirm takes the typed level without an Enter first.
    edit->SetValidation(false);
    side->addWidget(edit, row, 1);
    return edit;
  };
  FEditMin = level("LabelPotenzaMin", "EditPotenzaMinima", 3);
  FEditMax = level("LabelPotenzaMax", "EditPotenzaMassima", 4);
  auto ramp = [&](const char* label, const char* name, int row) {
    auto* caption = named(new QLabel(FSidePanel), label);
    auto* picker = MakeTimePicker(FSidePanel, name, HoursMinutesSecondsFormat());
    side->addWidget(caption, row, 0);
    side->addWidget(picker, row, 1);
    // Label and picker go in as a pair, row by row, so indexes 0 and 1 are the rise, 2 and 3 the
    // hold, 4 and 5 the fall. ComboTipoChange relies on this order.
    FRampControls.push_back(caption);
    FRampControls.push_back(picker);
    return picker;
  };
  FRise = ramp("LabelTempoSalita", "DateTimeSalita", 5);
  FHold = ramp("LabelTempoMax", "DateTimeMassimo", 6);
  FFall = ramp("LabelTempoDiscesa", "DateTimeDiscesa", 7);
  side->setRowStretch(8, 1);
  layout->addWidget(FSidePanel, 1, 1);
  // Clearing the combo also changes its index, and an empty combo's data reads as 0, which would
  // pass for pump 0 of unit 0. LoadRecordIntoEditors therefore raises FLoadingRecord and calls the
  // handler itself once the list is complete.
  connect(FComboPompa, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLoadingRecord) ComboPompaChange();
  });
  connect(FComboTipo, &QComboBox::currentIndexChanged, this, [this] { ComboTipoChange(); });
  connect(FEditMin, &QLineEdit::editingFinished, this, [this] { EditPotenzaMinimaExit(); });
  connect(FEditMax, &QLineEdit::editingFinished, this, [this] { EditPotenzaMassimaExit(); });

  FButtonPages = named(new QStackedWidget(this), "PageControlButtons");
  const std::pair<const char*, std::vector<std::pair<const char*, void (TFormGraficoPompeD::*)()>>>
      pages[] = {{"TabSheetAndamenti",
                  {{"ActionInsertPompaD", &TFormGraficoPompeD::ActionInsertPompaDExecute},
                   {"ActionDeletePompaD", &TFormGraficoPompeD::ActionDeletePompaDExecute},
                   {"ActionModifyPompaD", &TFormGraficoPompeD::ActionModifyPompaDExecute}}},
                 {"TabSheetModifica",
                  {{"ActionConfirmNewPompaD", &TFormGraficoPompeD::ActionConfirmNewPompaDExecute},
                   {"ActionCancelNewPompaD", &TFormGraficoPompeD::ActionCancelNewPompaDExecute}}}};
  for (const auto& [sheetName, actions] : pages) {
    auto* sheet = named(new QWidget(FButtonPages), sheetName);
    auto* row = new QHBoxLayout(sheet);
    for (const auto& [name, handler] : actions) {
      auto* action = named(new QAction(this), name);
      connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
      auto* button = new QToolButton(sheet);
      button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(name).mid(6));
      button->setDefaultAction(action);
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      row->addWidget(button);
    }
    FButtonPages->addWidget(sheet);
  }
  layout->addWidget(FButtonPages, 2, 1);

  FBottomPanel = named(new QWidget(this), "PanelSalvaEsci");
  auto* bottom = new QHBoxLayout(FBottomPanel);
  bottom->addStretch(1);
  FSave = named(new QPushButton(FBottomPanel), "ButtonConfermaPompa");
  FExit = named(new QPushButton(FBottomPanel), "ButtonAnnullaPompa");
  FSave->setAutoDefault(false);
  FExit->setAutoDefault(false);
  bottom->addWidget(FSave);
  bottom->addWidget(FExit);
  connect(FSave, &QPushButton::clicked, this, [this] { ButtonConfermaPompaClick(); });
  connect(FExit, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(FBottomPanel, 3, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setRowStretch(1, 1);
}

void TFormGraficoPompeD::ApplyTexts() {
  const QStringList missing =
      ApplyCaptions(*this, EditorCaptions(), TCaptionTexts(FModule.Translator.get()));
  Q_ASSERT(missing.isEmpty());
}

// Unchecking sets both pickers to 0, a period that ButtonConfermaPompaClick refuses until the two
// times differ.
void TFormGraficoPompeD::CheckGiornoInteroPompeDClick() {
  const bool whole = FWholeDay->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{FLabelDa, FLabelA, FStart, FEnd})
    widget->setVisible(!whole);
  if (!whole) {
    SetPickerSeconds(*FStart, 0);
    SetPickerSeconds(*FEnd, 0);
  }
}

// Copies the program's records, which are read one after another from FFirstRecord.
// BuildProgramCharts adds a position in this list to FFirstRecord to get the record number back,
// so the list must have no gaps.
std::vector<TDimmerPumpProgram> TFormGraficoPompeD::ProgramRecords() const {
  std::vector<TDimmerPumpProgram> records;
  for (int index = FFirstRecord; index >= 0 && index < FFirstRecord + FProgramRecords; ++index)
    if (const TDimmerPumpProgram* record = FModule.GetDimmerPumpProgram(index))
      records.push_back(*record);
  return records;
}

// Packs unit and pump into one number with the pump in the low byte: pump 1 of unit 2 is 2 * 256 +
// 1 = 513. Free slots are counted per unit, so a unit with one slot left still offers its whole
// set of pumps; a unit with an invalid address or no slot offers none.
void TFormGraficoPompeD::RebuildFreePumps() {
  FFreePumps.clear();
  const TDefinitionTable table = DimmerPumpUnits(FModule);
  for (int unit = 0; unit < table.Entries(); ++unit) {
    if (!IsValidUnitAddress(*FModule.IdentificativiSlave, table.Address(unit))) continue;
    if (FModule.CountFreeDimmerPumpProgramSlots(unit) <= 0) continue;
    for (int pump = 0; pump < table.Count(unit); ++pump) FFreePumps.push_back(unit << 8 | pump);
  }
}

// The attributes are read through the module's selected unit, so the unit is switched for the
// reading and the previous one, if there was one, is selected again. When the switch does not take
// or the attributes are not loaded, the percentages keep the defaults of TUnitLimits. Revision one
// may go down to 0 whatever MinPercentage says.
TFormGraficoPompeD::TUnitLimits TFormGraficoPompeD::UnitLimits(int unit) {
  const int previous = FModule.FDimmerPumpUnitIndex;
  FModule.SelectDimmerPumpUnit(unit);
  TUnitLimits limits;
  TMsBaseData& attributes = *FModule.AttributiDimmerPompe;
  if (FModule.FDimmerPumpUnitIndex == unit && IsDefinedAndLoaded(attributes)) {
    limits.MinPercentage = static_cast<int>(attributes.GetField(kMinField));
    limits.Max = static_cast<int>(attributes.GetField(kMaxField));
  }
  limits.RevisionOne = FModule.GetDimmerPumpHardwareRevision(unit) == 1;
  limits.Min = limits.RevisionOne ? 0 : limits.MinPercentage;
  if (previous >= 0) FModule.SelectDimmerPumpUnit(previous);
  return limits;
}

QString TFormGraficoPompeD::PumpName(int unit, int pump) {
  const TDefinitionTable table = DimmerPumpUnits(FModule);
  if (!table.HasEntry(unit)) return QStringLiteral("???");
  return FModule.GetDeviceName(table.Address(unit), pump + 1);
}

// Rebuilds the charts from the module and then selects record, or the program's first one for
// kNone. Chart pointers from before the call are dead afterwards. It has to run outside editing,
// because the closing ChartProgPompaClick does nothing while FEditing is set.
void TFormGraficoPompeD::BuildProgramCharts(int record) {
  FFirstRecord = FModule.FindDimmerPumpProgram(FProgram);
  const int count = FModule.CountDimmerPumpPrograms(FProgram);
  FProgramRecords = FFirstRecord == kNone || count == kNone ? 0 : count;
  const bool any = FProgramRecords > 0;
  for (QWidget* widget :
       std::initializer_list<QWidget*>{FSidePanel, FPanelTempo, FScrollBox, FSave})
    widget->setVisible(any);
  FHintNewProgram->setVisible(!any);
  DialogAction("ActionDeletePompaD").setEnabled(any);
  DialogAction("ActionModifyPompaD").setEnabled(any);
  RebuildFreePumps();
  for (TPumpProfileChart* chart : FCharts) {
    FChartLayout->removeWidget(chart->parentWidget());
    // The panel is the chart's parent and deletes it too, so FCharts must be cleared before it is
    // used again.
    delete chart->parentWidget();
  }
  FCharts.clear();
  if (any) {
    const std::vector<TDimmerPumpProgram> records = ProgramRecords();
    FCycleEnd = CycleEnd(records);
    const std::vector<bool> leadIns = LeadIns(records);
    const int rows = std::min(FProgramRecords, kVisibleRows);
    // Up to four charts divide the viewport between them, with 120 pixels as the floor: a height
    // of 600 gives 200 for three records and 150 for six, which then scroll.
    const int height = std::max(FScrollBox->viewport()->height() / std::max(rows, 1), 120);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const TDimmerPumpProgram& program = records[i];
      const int index = FFirstRecord + static_cast<int>(i);
      // A record just inserted has the kind dpkNotTrapezoid and needs a chart to be edited even if
      // it fails the validity check. Other invalid records are skipped, so a chart's position can
      // differ from its record's offset in the program; FindChartOfRecord leads from a record to
      // its chart.
      if (!FModule.IsDimmerPumpProgramValid(&program) &&
          !(program.Kind == dimmers::dpkNotTrapezoid && program.Program != dimmers::kNoPumpByte))
        continue;
      auto* panel = new QWidget(FChartArea);
      panel->setObjectName(QStringLiteral("Grafico%1").arg(FCharts.size()));
      panel->setProperty("Tag", index);
      panel->setMinimumSize(kSmallestChartWidth, height);
      auto* panelLayout = new QVBoxLayout(panel);
      panelLayout->setContentsMargins(5, 5, 5, 5);
      auto* chart = new TPumpProfileChart(panel, index);
      panelLayout->addWidget(chart);
      FChartLayout->insertWidget(FChartLayout->count() - 1, panel);
      QString title = Messages().Text(
          program.Kind < std::size(kKindTitles) ? kKindTitles[program.Kind] : kOtherKindTitle);
      if (program.Kind <= dimmers::dpkNested)
        title += QStringLiteral("   ") + PumpName(program.Unit, program.Pump);
      chart->SetTitle(title);
      chart->SetAxes(AxisMaximum(FCycleEnd), UnitLimits(program.Unit).Max);
      chart->SetProfile(ProfileOf(program, FCycleEnd, leadIns[i]));
      chart->OnClick = [this](TPumpProfileChart& clicked) { ChartProgPompaClick(&clicked); };
      chart->OnDoubleClick = [this](TPumpProfileChart&) { ActionModifyPompaDExecute(); };
      chart->OnDragOver = [this](TPumpProfileChart& dragged, int point, double x, double y) {
        DragOver(dragged, point, x, y);
      };
      chart->OnEndDrag = [this](TPumpProfileChart& dragged) { EndDrag(dragged); };
      chart->OnHover = [this](TPumpProfileChart& hovered, int point) { Hover(hovered, point); };
      chart->Editing = FEditing;
      chart->Zoom().SetAllowed(!FEditing);
      FCharts.push_back(chart);
    }
  }
  UpdateInsertAction();
  FModule.SelectDimmerPumpProgram(record == kNone ? FFirstRecord : record);
  ChartProgPompaClick(nullptr);
}

void TFormGraficoPompeD::UpdateInsertAction() {
  DialogAction("ActionInsertPompaD")
      .setEnabled(FModule.CountDimmerPumpPrograms(-1) < FModule.FDimmerPumpProgramCount &&
                  !FFreePumps.empty());
}

int TFormGraficoPompeD::FindChartOfRecord(int record) const {
  for (std::size_t i = 0; i < FCharts.size(); ++i)
    if (FCharts[i]->Record() == record) return static_cast<int>(i);
  return kNone;
}

TPumpProfileChart* TFormGraficoPompeD::FindSelectedChart() const {
  for (TPumpProfileChart* chart : FCharts)
    if (chart->SelectedLook()) return chart;
  return nullptr;
}

// Moves the selection to a chart and loads its record; nullptr stands for the chart of the
// module's current record, or the first chart when that record has none. The call is ignored while
// editing, because confirm writes to the selected record and a switch would send the edits to
// another one.
void TFormGraficoPompeD::ChartProgPompaClick(TPumpProfileChart* chart) {
  if (FEditing) return;
  if (chart == nullptr) {
    const int found = FindChartOfRecord(FModule.FDimmerPumpProgram);
    if (found != kNone) {
      chart = FCharts[static_cast<std::size_t>(found)];
    } else if (!FCharts.empty()) {
      chart = FCharts.front();
    } else {
      return;
    }
  }
  FModule.SelectDimmerPumpProgram(chart->Record());
  LoadRecordIntoEditors();
  for (TPumpProfileChart* each : FCharts) each->SetSelectedLook(each == chart);
  UpdateInsertAction();
  DialogAction("ActionModifyPompaD").setEnabled(true);
}

void TFormGraficoPompeD::LoadRecordIntoEditors() {
  const TDimmerPumpProgram* record = FModule.GetDimmerPumpProgram(FModule.FDimmerPumpProgram);
  if (record == nullptr ||
      (!FModule.IsDimmerPumpProgramValid(record) &&
       !(record->Kind == dimmers::dpkNotTrapezoid && record->Program != dimmers::kNoPumpByte)))
    return;
  FLoadingRecord = true;
  FComboPompa->clear();
  FComboTipo->clear();
  FSidePanel->show();
  DialogAction("ActionConfirmNewPompaD").setEnabled(true);
  // A record on a unit without a free row still lists its own pump.
  std::vector<int> pumps = FFreePumps;
  const int own = record->Unit << 8 | record->Pump;
  const TDefinitionTable table = DimmerPumpUnits(FModule);
  if (table.HasEntry(record->Unit) && record->Pump < table.Count(record->Unit) &&
      std::find(pumps.begin(), pumps.end(), own) == pumps.end())
    pumps.push_back(own);
  if (pumps.empty()) {
    // The -1 stands for no pump: ComboPompaChange leaves the limits alone and
    // BuildRecordFromEditors returns nothing for it.
    FComboPompa->addItem(Messages().Text(kNoFreePump), -1);
    DialogAction("ActionConfirmNewPompaD").setEnabled(false);
  } else {
    for (const int entry : pumps) {
      const int pump = entry & 0xFF;
      FComboPompa->addItem(QStringLiteral("P%1 - %2").arg(pump + 1).arg(PumpName(entry >> 8, pump)),
                           entry);
    }
    FComboPompa->setCurrentIndex(std::max(FComboPompa->findData(own), 0));
    ComboPompaChange();
  }
  const int programFirst = FModule.FindDimmerPumpProgram(record->Program);
  // The program's first record is offered a single kind, later ones three. A fresh dpkNotTrapezoid
  // record matches no entry, so findData() gives -1 and max() turns that into the first entry.
  const int kinds = FModule.FDimmerPumpProgram == programFirst ? 1 : 3;
  for (int kind = 0; kind < kinds; ++kind)
    FComboTipo->addItem(Messages().Text(kKindEntries[kind]), kind);
  FComboTipo->setCurrentIndex(std::max(FComboTipo->findData(record->Kind), 0));
  ComboTipoChange();
  // ComboPompaChange has put the unit's default levels into both editors, so the record's own
  // levels must be set after it.
  FEditMin->SetInt(record->BaseLevel);
  FEditMax->SetInt(record->PeakLevel);
  SetPickerSeconds(*FRise, static_cast<int>(record->RiseTime));
  SetPickerSeconds(*FHold, static_cast<int>(record->HoldTime));
  SetPickerSeconds(*FFall, static_cast<int>(record->FallTime));
  FLoadingRecord = false;
}

void TFormGraficoPompeD::ComboPompaChange() {
  const int entry = FComboPompa->currentData().toInt();
  if (entry < 0) return;
  const TUnitLimits limits = UnitLimits(entry >> 8);
  // The limits are off while the bounds move, so that values and bounds of the previous unit do
  // not interfere with the new ones. Afterwards both levels are reset to the new unit's lowest and
  // highest, which discards what was typed for another pump.
  FEditMin->SetDisableLimits(true);
  FEditMax->SetDisableLimits(true);
  FEditMin->SetMinValue(limits.Min);
  FEditMax->SetMinValue(limits.Min);
  FEditMin->SetMaxValue(limits.Max);
  FEditMax->SetMaxValue(limits.Max);
  FEditMin->SetDisableLimits(false);
  FEditMax->SetDisableLimits(false);
  FEditMin->SetInt(limits.RevisionOne ? 0 : limits.MinPercentage);
  FEditMax->SetInt(limits.Max);
}

// dpkOwn shows the three time rows, dpkNested the hold alone, other kinds none. Dividing the index
// by 2 gives the row, since labels and pickers alternate: 2 / 2 and 3 / 2 are both 1, the hold.
void TFormGraficoPompeD::ComboTipoChange() {
  const int kind = FComboTipo->currentData().isValid() ? FComboTipo->currentData().toInt() : 0;
  for (std::size_t i = 0; i < FRampControls.size(); ++i) {
    const bool hold = i / 2 == 1;
    FRampControls[i]->setVisible(kind == dimmers::dpkOwn || (kind == dimmers::dpkNested && hold));
  }
}

// On a unit of revision one a level from 1 to 9 becomes 0, so 7 turns into 0 and 10 stays. Other
// revisions keep the level as typed.
void TFormGraficoPompeD::LowLevelToZero(TNumericEditEx& edit) {
  const int entry = FComboPompa->currentData().toInt();
  if (entry < 0 || !UnitLimits(entry >> 8).RevisionOne) return;
  if (edit.GetInt() < kLowestRevisionOneLevel) edit.SetInt(0);
}

void TFormGraficoPompeD::SetEditingMode(bool editing) {
  FEditing = editing;
  FButtonPages->widget(0)->setEnabled(!editing);
  FButtonPages->widget(1)->setEnabled(editing);
  FButtonPages->setCurrentIndex(editing ? 1 : 0);
  // The children are disabled one by one instead of the panel, so that the heading
  // LabelRiferimenti stays enabled.
  for (QWidget* child : FSidePanel->findChildren<QWidget*>())
    if (child->objectName() != QStringLiteral("LabelRiferimenti")) child->setEnabled(editing);
  FBottomPanel->setVisible(!editing);
  FBottomPanel->setEnabled(!editing);
  for (TPumpProfileChart* chart : FCharts) {
    chart->Editing = editing;
    // A zoomed chart would feed the drags its zoomed axes.
    if (editing) chart->Zoom().Undo();
    chart->Zoom().SetAllowed(!editing);
  }
}

// Stores a provisional record of kind dpkNotTrapezoid at once, so that charts and editors can work
// on it like on a stored one, and opens it for editing. ActionCancelNewPompaDExecute recognises it
// by that kind and removes it again.
void TFormGraficoPompeD::ActionInsertPompaDExecute() {
  if (FEditing || FFreePumps.empty()) return;
  TDimmerPumpProgram record;
  FModule.ClearDimmerPumpProgram(record);
  record.Program = static_cast<std::uint8_t>(FProgram);
  const int selected = FModule.FDimmerPumpProgram;
  const TDimmerPumpProgram* current = FModule.GetDimmerPumpProgram(selected);
  if (selected != kNone && current != nullptr) {
    record.StartTime = current->StartTime;
    record.EndTime = current->EndTime;
    record.RampStart = current->RampStart;
    // RampStart comes from the last record before the next dpkOwn one: with 4 selected, 5 and 6 of
    // other kinds and 7 a dpkOwn, it is taken from 6. The walk also ends at a null or empty record
    // or at another program.
    for (int next = selected + 1;; ++next) {
      const TDimmerPumpProgram* after = FModule.GetDimmerPumpProgram(next);
      if (after == nullptr || after->Empty() || after->Program != current->Program ||
          after->Kind == dimmers::dpkOwn)
        break;
      record.RampStart = after->RampStart;
    }
  } else {
    record.StartTime = record.EndTime = 0;
    record.RampStart = 0;
  }
  record.Kind = dimmers::dpkNotTrapezoid;
  record.Unit = static_cast<std::uint8_t>(FFreePumps.front() >> 8);
  record.Pump = static_cast<std::uint8_t>(FFreePumps.front() & 0xFF);
  record.RiseTime = record.HoldTime = record.FallTime = 0;
  record.BaseLevel = UnitLimits(record.Unit).RevisionOne ? 0 : kNewBaseLevel;
  record.PeakLevel = kNewPeakLevel;
  const int index = FModule.InsertDimmerPumpProgram(&record, -1);
  if (index == dimmers::kNoPumpProgramIndex) return;
  // The record is selected before compaction, and its number is then read back from the module
  // instead of from index, which compaction may have made stale.
  FModule.SelectDimmerPumpProgram(index);
  FModule.CompactDimmerPumpPrograms();
  BuildProgramCharts(FModule.FDimmerPumpProgram);
  ActionModifyPompaDExecute();
}

void TFormGraficoPompeD::ActionDeletePompaDExecute() {
  if (FEditing) return;
  const int selected = FModule.FDimmerPumpProgram;
  if (selected == kNone) return;
  if (!Messages().Ask(kDeleteQuestion, kCaption)) return;
  const THourGlassCursor hourGlass(FModule.Ui());
  FModule.DeleteDimmerPumpProgram(selected, false);
  // The number stays selected while it still holds a record of this program. Otherwise the one
  // before it is taken: if 5 was the last of records 3 to 5, deleting it selects 4. A program left
  // without records selects kNone.
  int select = selected;
  if (FModule.CountDimmerPumpPrograms(FProgram) <= 0 ||
      FModule.FindDimmerPumpProgram(FProgram) == kNone) {
    select = kNone;
  } else {
    const TDimmerPumpProgram* now = FModule.GetDimmerPumpProgram(selected);
    if (now == nullptr || now->Program != FProgram) select = selected - 1;
  }
  FModule.SelectDimmerPumpProgram(select);
  BuildProgramCharts(select);
}

void TFormGraficoPompeD::ActionModifyPompaDExecute() {
  TPumpProfileChart* chart = FindSelectedChart();
  if (FModule.FDimmerPumpProgram == kNone || chart == nullptr) return;
  SetEditingMode(true);
  // Remembers where the cycle ended before the drags, which DragOver hands to DragTimeOwn; an
  // empty profile counts as 0.
  FOriginalCycleEnd = chart->Profile().empty() ? 0 : chart->Profile().back().X;
  FBackup = chart->Profile();
}

std::optional<TDimmerPumpProgram> TFormGraficoPompeD::BuildRecordFromEditors() {
  const int selected = FModule.FDimmerPumpProgram;
  if (selected == kNone || FModule.GetDimmerPumpProgram(selected) == nullptr) return std::nullopt;
  const int entry = FComboPompa->currentData().toInt();
  if (entry < 0) return std::nullopt;
  TRecordEditors editors;
  editors.Unit = entry >> 8;
  editors.Pump = entry & 0xFF;
  editors.Kind = FComboTipo->currentData().toInt();
  editors.BaseLevel = FEditMin->GetInt();
  editors.PeakLevel = FEditMax->GetInt();
  editors.WholeDay = FWholeDay->isChecked();
  editors.StartSeconds = PickerSeconds(*FStart);
  editors.EndSeconds = PickerSeconds(*FEnd);
  editors.Rise = PickerSeconds(*FRise);
  editors.Hold = PickerSeconds(*FHold);
  editors.Fall = PickerSeconds(*FFall);
  // RecordFromEditors gets the records from 0 up to the selected one, so that selected is also the
  // position in cache; a skipped record would shift it.
  std::vector<TDimmerPumpProgram> cache;
  for (int index = 0; index <= selected; ++index)
    if (const TDimmerPumpProgram* record = FModule.GetDimmerPumpProgram(index))
      cache.push_back(*record);
  auto record = RecordFromEditors(cache, selected, editors);
  if (record && !FModule.IsDimmerPumpProgramValid(&*record)) return std::nullopt;
  return record;
}

void TFormGraficoPompeD::ActionConfirmNewPompaDExecute() {
  if (!FEditing) return;
  const auto record = BuildRecordFromEditors();
  // The selected number directs the record to that place, where an insertion passes -1. On failure
  // editing stays on and the editors keep their values, so the user can correct them.
  if (!record || FModule.InsertDimmerPumpProgram(&*record, FModule.FDimmerPumpProgram) ==
                     dimmers::kNoPumpProgramIndex) {
    Messages().Refuse(kRefusal, kCaption);
    return;
  }
  FModule.CompactDimmerPumpPrograms();
  ActionCancelNewPompaDExecute();
}

// Confirm leaves through here too, once its record is stored. Editing mode must go off before the
// charts are rebuilt, or ChartProgPompaClick would return at once and the editors would keep the
// discarded values. A kind above dpkNested marks a record that was inserted but not confirmed, and
// it is deleted.
void TFormGraficoPompeD::ActionCancelNewPompaDExecute() {
  SetEditingMode(false);
  const TDimmerPumpProgram* record = FModule.GetDimmerPumpProgram(FModule.FDimmerPumpProgram);
  if (record != nullptr && record->Kind > dimmers::dpkNested)
    FModule.DeleteDimmerPumpProgram(FModule.FDimmerPumpProgram, false);
  BuildProgramCharts(kNone);
}

void TFormGraficoPompeD::ButtonConfermaPompaClick() {
  int start = 0;
  int end = kSecondsPerDay;
  if (!FWholeDay->isChecked()) {
    start = PickerSeconds(*FStart);
    end = PickerSeconds(*FEnd);
  }
  // A period that starts where it ends makes every record invalid, and the
  // write would then drop them all.
  if (start == end) {
    Messages().Refuse(kRefusal, kCaption);
    return;
  }
  // Converts back to steps of two seconds: 06:00 to 18:00 is 21600 to 64800 s and goes out as
  // 10800 to 32400, a whole day as 0 to 43200. A start later than the end is passed on, since the
  // check above refuses equal times alone.
  FModule.SetDimmerPumpProgramPeriod(static_cast<unsigned>(start / 2),
                                     static_cast<unsigned>(end / 2), FProgram);
  accept();
}

// Works on a copy of the profile and gives it back to the chart at the end. The level is dragged
// for whatever kind, while the time follows the kind now chosen in the combo, which may differ
// from the stored one; a dpkParallel point keeps its time.
void TFormGraficoPompeD::DragOver(TPumpProfileChart& chart, int index, double x, double y) {
  TProfile profile = chart.Profile();
  if (index < 0 || index >= static_cast<int>(profile.size())) return;
  DragLevel(profile, index, y, 0, chart.LevelMax());
  const int kind = FComboTipo->currentData().isValid() ? FComboTipo->currentData().toInt() : 0;
  double axisMax = chart.TimeMax();
  if (kind == dimmers::dpkNested) {
    // A nested point moves in time if it is marked Max and another chart stands before this one,
    // whose current profile then serves as the outer record.
    const int at = FindChartOfRecord(chart.Record());
    if (at != kNone && at > 0 && profile[static_cast<std::size_t>(index)].Max)
      DragTimeNested(profile, index, x,
                     OuterRecordOf(FCharts[static_cast<std::size_t>(at - 1)]->Profile()));
  } else if (kind != dimmers::dpkParallel) {
    // DragTimeOwn can change the end of the axis, so it is read back from cycle and set on the
    // chart before the profile.
    TCycleDrag cycle{axisMax, FOriginalCycleEnd, FExtendFactor};
    DragTimeOwn(profile, index, x, cycle);
    axisMax = cycle.AxisMax;
  }
  chart.SetAxes(axisMax, chart.LevelMax());
  chart.SetProfile(profile);
}

// The editors follow once the drag is over, and stay as they were if the profile yields no values.
// Later drags use the factor 0.02.
void TFormGraficoPompeD::EndDrag(TPumpProfileChart& chart) {
  UpdateEditorsFromChart(chart);
  FExtendFactor = kLaterExtendFactor;
}

void TFormGraficoPompeD::UpdateEditorsFromChart(TPumpProfileChart& chart) {
  const auto values = ValuesOfProfile(chart.Profile());
  if (!values) return;
  FEditMin->SetInt(values->BaseLevel);
  FEditMax->SetInt(values->PeakLevel);
  SetPickerSeconds(*FRise, values->Rise);
  SetPickerSeconds(*FHold, values->Hold);
  SetPickerSeconds(*FFall, values->Fall);
}

void TFormGraficoPompeD::Hover(TPumpProfileChart& chart, int index) {
  if (index < 0 || index >= static_cast<int>(chart.Profile().size())) {
    chart.setToolTip(chart.chart()->title());
    return;
  }
  const TProfilePoint& point = chart.Profile()[static_cast<std::size_t>(index)];
  const int seconds = static_cast<int>(point.X);
  // The parts are not padded: 3725 s gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown
  // as 1:2:5.
  const QString time =
      QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60).arg(seconds % 60);
  chart.setToolTip(Messages().Composed(kPointHint, time) + QStringLiteral("\n") +
                   Messages().Text(kPointValue) + QStringLiteral(" : ") +
                   QString::number(std::lround(point.Y)) + QStringLiteral(" %"));
}

// Steps through the charts and not the record numbers, so records without a chart are passed over;
// at either end nothing happens.
void TFormGraficoPompeD::SelectNeighbour(int step) {
  const int selected = FModule.FDimmerPumpProgram;
  const int at = FindChartOfRecord(selected);
  if (at == kNone) return;
  const int next = at + step;
  if (next < 0 || next >= static_cast<int>(FCharts.size())) return;
  ChartProgPompaClick(FCharts[static_cast<std::size_t>(next)]);
}

// Keys handled here return before QDialog sees them. During an edit the arrows and Enter go on to
// the base class, so the selection cannot move away from the open record.
void TFormGraficoPompeD::keyPressEvent(QKeyEvent* event) {
  if (!FEditing) {
    // The arrow keys, not the characters their codes stand for elsewhere.
    if (event->key() == Qt::Key_Up) {
      SelectNeighbour(-1);
      return;
    }
    if (event->key() == Qt::Key_Down) {
      SelectNeighbour(1);
      return;
    }
    if (event->key() == Qt::Key_C && event->modifiers().testFlag(Qt::ControlModifier)) {
      ActionDeletePompaDExecute();
      return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      ActionModifyPompaDExecute();
      return;
    }
  }
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace reefdesk
