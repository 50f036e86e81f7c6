// The manual levels of the legacy light page: a channel's and a moon's
// switch and level edit, their actions' captions from the state flags, the
// moon's enable choice and the programme tabs.
#include "hydro_data_module.h"
#include "level_controls.h"
#include "light_tables.h"
#include "loaded_table.h"
#include "olddimmerlights_page.h"

namespace reefdesk {

namespace {

// Keeps the manual byte of the selected channel or moon in step with its switch, its edit and the
// state flags. A byte up to kHighestLevel is a level set by hand, and a larger one is treated as
// automatic. The switch and edit handlers change bytes in the module's tables, while captions and
// checks in the refresh routines come from the state flags. Handlers that a refresh could set off
// return early while the controls are being filled.
constexpr int kManualOn = 0x01;
constexpr int kOff = 0x02;
constexpr int kDemoRunning = 0x04;
constexpr int kOnText = 120;
constexpr int kOffText = 121;
constexpr int kDemoOnText = 835;
constexpr int kDemoOffText = 836;
constexpr int kManualHint = 838;
constexpr int kDemoHint = 839;
constexpr int kFewestLegacyPoints = 2;
constexpr int kMostLegacyPoints = 20;

// Empty when the element is not loaded, so callers can tell a missing output from one whose level
// is 0.
std::optional<int> LevelOf(TMsBaseData& levels, int element) {
  if (!IsLoadedElement(levels, element)) return std::nullopt;
  return static_cast<int>(levels.GetVectorElement(element));
}

// A write to an element that is not loaded is dropped silently, so callers need no check of their
// own.
void WriteLevel(TMsBaseData& levels, int element, int level) {
  if (IsLoadedElement(levels, element)) levels.SetVectorElement(element, level);
}

// Level 0 does not count as manual here, nor does a missing element or a byte above kHighestLevel.
bool IsManualLevel(std::optional<int> level) {
  return level && *level >= 1 && *level <= light_rules::kHighestLevel;
}

// The captions and checks of a manual switch and the demo from state flags.
void ShowActionStates(QAction& manual, QAction& demo, QWidget& edit, int flags,
                      const TPageMessages& messages) {
  // The first matching bit wins: flags 0x05 carry both manual and demo, but take this branch and
  // leave the demo unchecked. With none of the three bits set, captions, checks and the edit stay
  // as they were.
  if ((flags & kManualOn) != 0) {
    manual.setChecked(true);
    manual.setText(messages.Text(kOnText));
    demo.setChecked(false);
    demo.setText(messages.Text(kDemoOffText));
    edit.show();
  } else if ((flags & kOff) != 0) {
    manual.setChecked(false);
    manual.setText(messages.Text(kOffText));
    demo.setChecked(false);
    demo.setText(messages.Text(kDemoOffText));
    edit.hide();
  } else if ((flags & kDemoRunning) != 0) {
    manual.setChecked(false);
    manual.setText(messages.Text(kOffText));
    demo.setChecked(true);
    demo.setText(messages.Text(kDemoOnText));
    edit.hide();
  }
  // Built after the branches because each tooltip begins with the caption just chosen.
  manual.setToolTip(manual.text() + QStringLiteral("|") + messages.Text(kManualHint));
  demo.setToolTip(demo.text() + QStringLiteral("|") + messages.Text(kDemoHint));
}

}  // namespace

void TOldDimmerLightPage::RefreshLegacyChannelActions() {
  THydroDataModule& m = DataModule();
  ShowActionStates(*FActionManualLight, *FActionDemo, *FEditManualeLuce,
                   m.StatusFlag(*m.StatoCanaleDimmerLuce, Channel()), Messages());
}

// The channel and moon refreshes both write FActionDemo, so its caption follows whichever ran
// last.
void TOldDimmerLightPage::RefreshLegacyMoonActions() {
  THydroDataModule& m = DataModule();
  ShowActionStates(*FActionManualMoon, *FActionDemo, *FEditManualeLuna,
                   m.StatusFlag(*m.StatoLunaDimmerLuce, FMoon), Messages());
}

void TOldDimmerLightPage::ActionNeonManualDimmerLuceExecute() {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  TMsBaseData& manual = *m.CanaleManualeDimmerLuce;
  const int channel = Channel();
  const TPageMessages messages = Messages();
  // A level from 1 to kHighestLevel goes back to automatic; anything else starts manual control at
  // 0.
  if (IsManualLevel(LevelOf(manual, channel))) {
    WriteLevel(manual, channel, light_rules::kAutomaticLevel);
    FEditManualeLuce->hide();
    FLabelManualeLuce->hide();
    FActionManualLight->setChecked(false);
    FActionManualLight->setText(messages.Text(kOffText));
    return;
  }
  FEditManualeLuce->show();
  FEditManualeLuce->SetInt(0);
  WriteLevel(manual, channel, 0);
  FActionManualLight->setChecked(true);
  FActionManualLight->setText(messages.Text(kOnText));
}

void TOldDimmerLightPage::EditManualeLuceKeyDown() {
  THydroDataModule& m = DataModule();
  TMsBaseData& manual = *m.CanaleManualeDimmerLuce;
  const int channel = Channel();
  const std::optional<int> typed = TypedLevel(*FEditManualeLuce);
  const std::optional<int> stored = LevelOf(manual, channel);
  if (!typed) FEditManualeLuce->RestoreValue();
  // Typing does not take an automatic channel into manual. The test has only an upper bound
  // because the switch starts manual control by storing 0, which must still accept a typed level.
  if (!typed || !stored || *stored > light_rules::kHighestLevel) return;
  FEditManualeLuce->SetInt(*typed);
  WriteLevel(manual, channel, *typed);
}

void TOldDimmerLightPage::ActionLunaManualDimmerLuceExecute() {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  TMsBaseData& moons = *m.LunaManualeDimmerLuce;
  const std::optional<int> level = LevelOf(moons, FMoon);
  if (!level) return;
  // The byte itself tells the direction: an automatic moon takes the level in the edit, and one
  // holding 0 to kHighestLevel returns to automatic.
  if (*level > light_rules::kHighestLevel) {
    // An edit that holds no number switches nothing.
    const std::optional<int> typed = TypedLevel(*FEditManualeLuna);
    if (!typed) return;
    WriteLevel(moons, FMoon, *typed);
    FActionManualMoon->setChecked(true);
  } else {
    WriteLevel(moons, FMoon, light_rules::kAutomaticLevel);
    FActionManualMoon->setChecked(false);
  }
}

void TOldDimmerLightPage::EditManualeLunaKeyDown() {
  THydroDataModule& m = DataModule();
  TMsBaseData& moons = *m.LunaManualeDimmerLuce;
  const std::optional<int> typed = TypedLevel(*FEditManualeLuna);
  if (!typed) FEditManualeLuna->RestoreValue();
  // Unreadable text is replaced by the edit's earlier value, and the stored byte changes only if
  // it already holds 1 to kHighestLevel.
  if (!typed || !IsManualLevel(LevelOf(moons, FMoon))) return;
  FEditManualeLuna->SetInt(*typed);
  WriteLevel(moons, FMoon, *typed);
}

void TOldDimmerLightPage::ActionDimmerLunaDemoExecute() {
  THydroDataModule& m = DataModule();
  TMsBaseData& moons = *m.LunaManualeDimmerLuce;
  const std::optional<int> level = LevelOf(moons, FMoon);
  if (!level) return;
  if (*level <= light_rules::kHighestLevel) {
    WriteLevel(moons, FMoon, light_rules::kAutomaticLevel);
  } else if (const std::optional<int> typed = TypedLevel(*FEditManualeLuna)) {
    WriteLevel(moons, FMoon, *typed);
  }
  // The captions are drawn from the moon's state flags, not from the byte just written.
  RefreshLegacyMoonActions();
}

void TOldDimmerLightPage::RefreshLegacyMoonPage() {
  // Must come before the combo is set: ComboAbilitaLunaChange flips the stored choice, so without
  // the raised flag merely showing a moon could enable or disable it.
  const TFillingControls filling(FillingControls());
  THydroDataModule& m = DataModule();
  FComboAbilitaLuna->setCurrentIndex(light_tables::IsMoonEnabled(m, FMoon) ? 1 : 0);
  const bool online = m.IsSelectedDimmerLightOnline();
  FLabelManualeLuna->setVisible(online);
  FActionDemo->setVisible(online);
  // Offline, the enable choice is still shown, but the manual byte and the edit are left alone.
  if (!online) return;
  FPanelManualLuna->show();
  FEditManualeLuna->SetMinValue(light_rules::kLowestLevel);
  FEditManualeLuna->SetMaxValue(light_rules::kHighestLevel);
  TMsBaseData& moons = *m.LunaManualeDimmerLuce;
  if ((m.StatusFlag(*m.StatoLunaDimmerLuce, FMoon) & kManualOn) != 0) {
    if (const auto level = LevelOf(moons, FMoon)) FEditManualeLuna->SetInt(*level);
  } else {
    FEditManualeLuna->clear();
    FEditManualeLuna->hide();
    // The state flag outranks the stored byte: a moon not reported as manual loses any level kept
    // for it.
    WriteLevel(moons, FMoon, light_rules::kAutomaticLevel);
  }
  RefreshLegacyMoonActions();
}

void TOldDimmerLightPage::ComboAbilitaLunaChange() {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& m = DataModule();
  // Flips the stored choice instead of reading the combo's index, then shows what the table really
  // holds. The blocker keeps that correction from calling this handler again.
  light_tables::SetMoonEnabled(m, FMoon, !light_tables::IsMoonEnabled(m, FMoon));
  const QSignalBlocker quiet(FComboAbilitaLuna);
  FComboAbilitaLuna->setCurrentIndex(light_tables::IsMoonEnabled(m, FMoon) ? 1 : 0);
}

void TOldDimmerLightPage::TabProgrammiLuceShow() {
  THydroDataModule& m = DataModule();
  // Removing and adding tabs would signal a change of the current tab each time; blocked, the page
  // is updated once by the call at the end.
  const QSignalBlocker quiet(FTabProgLuce);
  while (FTabProgLuce->count() > 0) FTabProgLuce->removeTab(0);
  const int rows = m.ProgrammiCanaleDimmerLuce->GetDetectedDimensionY();
  for (int row = 0; row < rows; ++row) {
    const int points = m.GetLegacyProgramPointCount();
    // Both bounds are included: 2 and 20 points give a tab, 1 and 21 do not. Tabs are numbered
    // from 1, so row 0 shows as "1".
    if (points >= kFewestLegacyPoints && points <= kMostLegacyPoints)
      FTabProgLuce->addTab(QString::number(row + 1));
  }
  TabProgLuceChange();
}

void TOldDimmerLightPage::TabProgLuceChange() {
  const int tabs = FTabProgLuce->count();
  // With no programmes the tab bar is hidden and the routine ends before the chart is repainted.
  FTabProgLuce->setVisible(tabs > 0);
  if (tabs == 0) {
    FActionCurveDelete->setEnabled(false);
    return;
  }
  FActionPointInsert->setEnabled(tabs <
                                 DataModule().ProgrammiCanaleDimmerLuce->GetDetectedDimensionX());
  FChartProgLuce->update();
}

}  // namespace reefdesk
