// The wave and tide panels of the unit sheet: a tab per effect in use, the
// selected effect's values, and the three actions of each kind.
#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "form_effetto_onda.h"
#include "form_marea.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "outlet_records.h"
#include "powerunits_page.h"
#include "time_texts.h"

namespace reefdesk {

using namespace powerunits;

namespace {

// Text numbers. The two tab prefixes index FCachedTexts in FillEffectTabs, while the others are
// passed to Messages().
constexpr int kNoOutputText = 238;
constexpr int kSpecialOutputText = 241;
constexpr int kWaveTabPrefix = 4;
constexpr int kTideTabPrefix = 5;
constexpr int kNoFreeWave = 270;
constexpr int kWaveCaption = 269;
constexpr int kNoFreeTide = 274;
constexpr int kTideCaption = 273;
constexpr int kDeleteWave = 272;
constexpr int kDeleteWaveCaption = 271;
constexpr int kDeleteTide = 276;
constexpr int kDeleteTideCaption = 275;
// The place in this list is the bit number in a wave's Weekdays, so the order must not change: bit
// 0 shows LabelOndaLun and bit 6 LabelOndaDom.
constexpr const char* kWaveDays[] = {"LabelOndaLun", "LabelOndaMar", "LabelOndaMer", "LabelOndaGio",
                                     "LabelOndaVen", "LabelOndaSab", "LabelOndaDom"};

// Minutes are not folded into hours: 125 gives 02m.05s and 3725 gives 62m.05s.
QString MinutesSecondsText(int seconds) {
  return QString::asprintf("%02im.%02is", seconds / 60, seconds % 60);
}

// 3725 gives 01h.02m.05s: 3725 / 3600 is 1, 3725 / 60 % 60 is 62 % 60 = 2, and 5 seconds remain.
QString HoursMinutesSecondsText(int seconds) {
  return QString::asprintf("%02ih.%02im.%02is", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Each effect's record of the selected unit, as stored.
template <typename TRecord>
std::vector<TRecord> Records(TMsBaseData& item, int fieldCount,
                             TRecord (*recordOf)(const std::vector<int>&)) {
  // No row is left out, so a position in the result is the entry's number in the table; EffectRows
  // and InsertEffect rely on that.
  std::vector<TRecord> records;
  const int rows = LoadedElementCount(item);
  for (int entry = 0; entry < rows; ++entry)
    records.push_back(recordOf(outputs::ReadFields(item, entry, fieldCount)));
  return records;
}

}  // namespace

// One lambda makes the box, title and tab bar of either panel and hands the tab bar back through
// its reference argument, so FTabsOnda and FTabsMarea are set before they are connected. The tab
// handlers find the value labels again by object name, so a name has to be changed in both places.
void TPowerUnitPage::BuildEffectPanels(QWidget& sheet) {
  const auto panel = [this, &sheet](const char* name, const char* label, const char* tabs,
                                    QTabBar*& tabBar) {
    auto* box = MakeNamed<QWidget>(name, &sheet);
    auto* layout = new QGridLayout(box);
    layout->addWidget(MakeNamed<QLabel>(label, box), 0, 0, 1, -1);
    tabBar = MakeNamed<QTabBar>(tabs, box);
    tabBar->setExpanding(false);
    layout->addWidget(tabBar, 1, 0, 1, -1);
    return std::pair{box, layout};
  };
  const auto [wave, waveLayout] =
      panel("PanelEffettoOnda", "LabelEffettoOnda", "TabControlOnda", FTabsOnda);
  FPanelOnda = wave;
  waveLayout->addWidget(MakeNamed<QLabel>("LabelDa", wave), 2, 0);
  waveLayout->addWidget(MakeNamed<QLabel>("LabelOndaFrom", wave), 2, 1);
  waveLayout->addWidget(MakeNamed<QLabel>("LabelA", wave), 2, 2);
  waveLayout->addWidget(MakeNamed<QLabel>("LabelOndaTo", wave), 2, 3);
  const char* const outputs[] = {"LabelUscitaOnda1", "LabelUscitaOnda2", "LabelUscitaOnda3"};
  const char* const times[] = {"LabelTempoOnda1", "LabelTempoOnda2", "LabelTempoOnda3"};
  for (int i = 0; i < 3; ++i) {
    waveLayout->addWidget(MakeNamed<QLabel>(outputs[i], wave), 3 + i, 0, 1, 2);
    waveLayout->addWidget(MakeNamed<QLabel>(times[i], wave), 3 + i, 2, 1, 2);
  }
  auto* days = new QHBoxLayout;
  for (const char* day : kWaveDays) days->addWidget(MakeNamed<QLabel>(day, wave));
  waveLayout->addLayout(days, 6, 0, 1, -1);
  auto* waveButtons = new QHBoxLayout;
  waveButtons->addWidget(
      AddButton(*wave, "ButtonOndaInsert",
                *AddAction("ActionOndaInsert", &TPowerUnitPage::ActionOndaInsertExecute)));
  waveButtons->addWidget(
      AddButton(*wave, "ButtonOndaModify",
                *AddAction("ActionOndaModify", &TPowerUnitPage::ActionOndaModifyExecute)));
  waveButtons->addWidget(
      AddButton(*wave, "ButtonOndaDelete",
                *AddAction("ActionOndaDelete", &TPowerUnitPage::ActionOndaDeleteExecute)));
  waveLayout->addLayout(waveButtons, 7, 0, 1, -1);
  // Runs when the user picks another tab or SelectTabOfEntry moves to one; FillEffectTabs blocks
  // this signal and calls the handler itself.
  connect(FTabsOnda, &QTabBar::currentChanged, this, [this] { TabControlOndaChange(); });

  const auto [tide, tideLayout] =
      panel("PanelEffettoMarea", "LabelEffettoMarea", "TabControlMarea", FTabsMarea);
  FPanelMarea = tide;
  tideLayout->addWidget(MakeNamed<QLabel>("LabelPeriodoMarea", tide), 2, 0, 1, -1);
  tideLayout->addWidget(MakeNamed<QLabel>("LabeluscitaMarea1", tide), 3, 0, 1, 2);
  tideLayout->addWidget(MakeNamed<QLabel>("LabeluscitaMarea2", tide), 3, 2, 1, 2);
  auto* tideButtons = new QHBoxLayout;
  tideButtons->addWidget(
      AddButton(*tide, "ButtonMareaInsert",
                *AddAction("ActionMareaInsert", &TPowerUnitPage::ActionMareaInsertExecute)));
  tideButtons->addWidget(
      AddButton(*tide, "ButtonMareaModify",
                *AddAction("ActionMareaModify", &TPowerUnitPage::ActionMareaModifyExecute)));
  tideButtons->addWidget(
      AddButton(*tide, "ButtonMareaDelete",
                *AddAction("ActionMareaDelete", &TPowerUnitPage::ActionMareaDeleteExecute)));
  tideLayout->addLayout(tideButtons, 4, 0, 1, -1);
  connect(FTabsMarea, &QTabBar::currentChanged, this, [this] { TabControlMareaChange(); });
}

// Returns two lists with a flag per entry of the kind's table. InUse and Free come from separate
// tests, so do not take one as the negation of the other.
TPowerUnitPage::TEffectRows TPowerUnitPage::EffectRows(TEffectKind kind) {
  THydroDataModule& module = DataModule();
  // This count has the same name as the namespace. Before :: the compiler considers namespaces and
  // types and skips variables, so in outputs::WaveInUse(wave, outputs) the first is the namespace
  // and the second the count.
  const int outputs = OutputCount();
  TEffectRows rows;
  if (kind == TEffectKind::Wave) {
    for (const outputs::TWaveRecord& wave :
         Records(*module.ProgrammiEffettoOnda, outputs::wfWaveFieldCount, &outputs::WaveRecordOf)) {
      rows.InUse.push_back(outputs::WaveInUse(wave, outputs));
      rows.Free.push_back(outputs::WaveFree(wave, outputs));
    }
  } else {
    for (const outputs::TTideRecord& tide :
         Records(*module.UsciteEffettoMarea, outputs::tdTideFieldCount, &outputs::TideRecordOf)) {
      rows.InUse.push_back(outputs::TideInUse(tide, outputs));
      rows.Free.push_back(outputs::TideFree(tide, outputs));
    }
  }
  return rows;
}

QTabBar& TPowerUnitPage::EffectTabs(TEffectKind kind) const {
  return kind == TEffectKind::Wave ? *FTabsOnda : *FTabsMarea;
}

// Inserting and modifying run the same dialog on an entry number. Its outcome is not passed on, so
// both callers refresh the page afterwards whether or not anything changed.
void TPowerUnitPage::RunEffectDialog(TEffectKind kind, int entry) {
  THydroDataModule& module = DataModule();
  if (kind == TEffectKind::Wave) {
    TFormEffettoOnda dialog(this, module, entry);
    module.Ui().RunModal(dialog);
  } else {
    TFormMarea dialog(this, module, entry);
    module.Ui().RunModal(dialog);
  }
}

void TPowerUnitPage::ShowKeepingOtherTab(TEffectKind kind, int tab) {
  if (kind == TEffectKind::Wave)
    ShowPowerUnit(tab, FTabsMarea->currentIndex());
  else
    ShowPowerUnit(FTabsOnda->currentIndex(), tab);
}

// Takes the first free entry: for the flags false, false, true that is entry 2. With none free the
// user gets a message and no dialog opens.
void TPowerUnitPage::InsertEffect(TEffectKind kind) {
  const std::vector<bool> free = EffectRows(kind).Free;
  const auto found = std::find(free.begin(), free.end(), true);
  if (found == free.end()) {
    if (kind == TEffectKind::Wave)
      Messages().Refuse(kNoFreeWave, kWaveCaption);
    else
      Messages().Refuse(kNoFreeTide, kTideCaption);
    return;
  }
  const auto entry = static_cast<int>(found - free.begin());
  RunEffectDialog(kind, entry);
  // The tabs are rebuilt before the search, as the entry may have had no tab until now. It is
  // found by entry number because its place in the bar can differ from it; if no tab carries it,
  // the selection stays.
  ShowKeepingOtherTab(kind, -1);
  SelectTabOfEntry(EffectTabs(kind), entry);
}

void TPowerUnitPage::ModifyEffect(TEffectKind kind) {
  const int entry = CurrentTabEntry(EffectTabs(kind));
  if (entry < 0) return;
  RunEffectDialog(kind, entry);
  ShowPowerUnit(FTabsOnda->currentIndex(), FTabsMarea->currentIndex());
}

// An entry is freed by overwriting its outputs with kNoOutput; the row and its other fields stay.
// For a wave the first output alone is written. After a yes the panel is refreshed even if the
// entry was not loaded and nothing was written.
void TPowerUnitPage::DeleteEffect(TEffectKind kind) {
  THydroDataModule& module = DataModule();
  const bool wave = kind == TEffectKind::Wave;
  if (!Messages().AskDefaultNo(wave ? kDeleteWave : kDeleteTide,
                               wave ? kDeleteWaveCaption : kDeleteTideCaption))
    return;
  const int entry = CurrentTabEntry(EffectTabs(kind));
  TMsBaseData& item = wave ? *module.ProgrammiEffettoOnda : *module.UsciteEffettoMarea;
  if (IsLoadedElement(item, entry)) {
    // A tide is freed in both of its outputs, the even cycles first.
    for (const int field : wave ? std::vector<int>{outputs::wfOutput1}
                                : std::vector<int>{outputs::tdEven, outputs::tdOdd})
      item.SetVectorField(entry, field, outputs::kNoOutput);
  }
  ShowKeepingOtherTab(kind, -1);
}

void TPowerUnitPage::FillEffectTabs(QTabBar& tabs, const std::vector<bool>& inUse, int requested,
                                    int prefix, QAction& insert, QAction& modify, QAction& remove) {
  const TEffectTabs list = BuildEffectTabs(inUse, requested);
  {
    // Removing and adding tabs moves the current index, which would run the change handler on a
    // half-built list.
    const QSignalBlocker quiet(&tabs);
    while (tabs.count() > 0) tabs.removeTab(0);
    const QString lead = FCachedTexts ? (*FCachedTexts)[static_cast<std::size_t>(prefix)] : "";
    for (std::size_t i = 0; i < list.Entries.size(); ++i) {
      // Tabs are numbered by place, and the entry is kept as tab data: entries 0 and 3 become tabs
      // 1 and 2 with data 0 and 3.
      const int index = tabs.addTab(lead + QLatin1Char(' ') + QString::number(i + 1));
      tabs.setTabData(index, list.Entries[i]);
    }
    tabs.setVisible(!list.Entries.empty());
    if (list.Selected >= 0) tabs.setCurrentIndex(list.Selected);
  }
  insert.setEnabled(list.Insert);
  modify.setEnabled(list.Modify);
  remove.setEnabled(list.Delete);
  // The selection was set with signals blocked, so the labels are filled by a direct call. With no
  // tab selected they keep their former text.
  if (list.Selected >= 0) {
    if (&tabs == FTabsOnda)
      TabControlOndaChange();
    else
      TabControlMareaChange();
  }
}

// Gives the table entry, not the tab's position, and -1 when no tab is current.
int TPowerUnitPage::CurrentTabEntry(const QTabBar& tabs) const {
  return tabs.currentIndex() >= 0 ? tabs.tabData(tabs.currentIndex()).toInt() : -1;
}

void TPowerUnitPage::SelectTabOfEntry(QTabBar& tabs, int entry) {
  for (int i = 0; i < tabs.count(); ++i)
    if (tabs.tabData(i).toInt() == entry) tabs.setCurrentIndex(i);
}

// The special value is tested before OutputOfField translates the stored one, and just where the
// caller allows it. An output number at or past OutputCount() gets the text for no output.
QString TPowerUnitPage::EffectOutputText(int stored, bool special) {
  if (special && stored == outputs::kWaveSpecialOutput) return Messages().Text(kSpecialOutputText);
  const int output = outputs::OutputOfField(stored);
  return output < OutputCount() ? OutputName(output) : Messages().Text(kNoOutputText);
}

void TPowerUnitPage::TabControlOndaChange() {
  const int entry = CurrentTabEntry(*FTabsOnda);
  TMsBaseData& item = *DataModule().ProgrammiEffettoOnda;
  if (!IsLoadedElement(item, entry)) return;
  const outputs::TWaveRecord wave =
      outputs::WaveRecordOf(outputs::ReadFields(item, entry, outputs::wfWaveFieldCount));
  const auto label = [this](const char* name) {
    return findChild<QLabel*>(QString::fromLatin1(name));
  };
  // Start and End are stored in steps of two seconds: 1800 stands for 3600 seconds, one hour. The
  // On times below are used as seconds without this factor.
  label("LabelOndaFrom")->setText(HoursMinutesOfSeconds(wave.Start * 2));
  label("LabelOndaTo")->setText(HoursMinutesOfSeconds(wave.End * 2));
  // The special choice stands only in the second place.
  label("LabelUscitaOnda1")->setText(EffectOutputText(wave.Output1));
  label("LabelUscitaOnda2")->setText(EffectOutputText(wave.Output2, true));
  label("LabelUscitaOnda3")->setText(EffectOutputText(wave.Output3));
  label("LabelTempoOnda1")->setText(MinutesSecondsText(wave.On1));
  label("LabelTempoOnda2")->setText(MinutesSecondsText(wave.On2));
  label("LabelTempoOnda3")->setText(MinutesSecondsText(wave.On3));
  // Weekdays 5 is binary 101, so the labels of days 0 and 2 are shown and the other five hidden.
  for (int day = 0; day < 7; ++day) label(kWaveDays[day])->setVisible((wave.Weekdays >> day) & 1);
}

void TPowerUnitPage::TabControlMareaChange() {
  THydroDataModule& module = DataModule();
  const int entry = CurrentTabEntry(*FTabsMarea);
  if (!IsLoadedElement(*module.UsciteEffettoMarea, entry)) return;
  const outputs::TTideRecord tide = outputs::TideRecordOf(
      outputs::ReadFields(*module.UsciteEffettoMarea, entry, outputs::tdTideFieldCount));
  // The half cycle is a single value outside the tide's record, so the period does not change with
  // the tab. Until it is loaded, 0 is used and the label reads 00h.00m.00s.
  const int halfCycle = module.SemicicloMareaC->GetLoaded()
                            ? static_cast<int>(module.SemicicloMareaC->GetValue())
                            : 0;
  findChild<QLabel*>("LabelPeriodoMarea")->setText(HoursMinutesSecondsText(halfCycle));
  findChild<QLabel*>("LabeluscitaMarea1")->setText(EffectOutputText(tide.Even));
  findChild<QLabel*>("LabeluscitaMarea2")->setText(EffectOutputText(tide.Odd));
}

}  // namespace reefdesk
