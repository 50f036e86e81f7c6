/*
 * Maps page codes to a command, a sheet and a navigation control, all held as names, through one
 * constant table and a linear search.
 */
#include "navigation_table.h"

#include <algorithm>
#include <array>

namespace reefdesk {

namespace {

// Codes are unique but sheets are not: eight sensor codes share TabSensori, so a sheet name alone
// does not identify a page. The size is fixed, and a row removed without lowering 22 would leave a
// zeroed entry with code 0 and null names.
constexpr std::array<TNavigationEntry, 22> kNavigation = {{
    {1001, "ActionImpostazioni", "TabImpostazioni", "ButtonImpostazioni"},
    {1002, "ActionPotenza", "TabPowerUnit", "ButtonUP"},
    {1006, "ActionTastiFunzione", "TabTastiFunzione", "ButtonTastiFunzione"},
    {1009, "ActionProgrammiXY", "TabProgrammiXY", "ButtonProgrammiXY"},
    {1003, "ActionAgenda", "TabAgenda", "ButtonAgenda"},
    {1007, "ActionPompe", "TabPompe", "ButtonPompe"},
    {0, "ActionTemperatura", "TabSensori", "ButtonTemperatura"},
    {5, "ActionLivello", "TabSensori", "ButtonLivello"},
    {1, "ActionPh", "TabSensori", "ButtonPh"},
    {3, "ActionRedox", "TabSensori", "ButtonRedox"},
    {4, "ActionConducibilita", "TabSensori", "ButtonConducibilita"},
    {6, "ActionDensita", "TabSensori", "ButtonDensita"},
    {1008, "ActionEthernet", "TabEthernet", "ButtonEthernet"},
    {7, "ActionAllagamento", "TabSensori", "ButtonAllagamento"},
    {1010, "ActionSMS", "TabSMS", "ButtonSMS"},
    {1012, "ActionSequenze", "TabSequenze", "ButtonSequenze"},
    {1013, "ActionDimmerLuce", "TabDimmerLuce", "ButtonDimmerLuce"},
    {1014, "ActionDimmerPompe", "TabDimmerPompe", "ButtonDimmerPompe"},
    {8, "ActionLight", "TabSensori", "ButtonLight"},
    {kPageLiveStatus, "ActionVisualizzazione", "TabData", "ToolButtonVisualizza"},
    {kPageSensorGraph, "ActionGrafico", "TabGrafico", "ToolButtonGrafico"},
    {kPageNoChange, "ActionAzioni", nullptr, nullptr},
}};

}  // namespace

std::span<const TNavigationEntry> NavigationTable() { return kNavigation; }

// The rows are in column order, not code order, so the search cannot be a binary one. The result
// points into the static table and stays valid. Code 1011 is found, but its page and control are
// null, so a non-null entry does not promise a sheet.
const TNavigationEntry* FindNavigation(int pageCode) {
  const auto* entry =
      std::find_if(kNavigation.begin(), kNavigation.end(),
                   [pageCode](const TNavigationEntry& e) { return e.pageCode == pageCode; });
  return entry == kNavigation.end() ? nullptr : entry;
}

}  // namespace reefdesk
