// The window's side of a connection: connecting with the port from the PC
// settings or found on the bus, the page commands of the units present, the
// buffers kept while connected, and the way back to the disconnected state.
#include <QToolTip>

#include "caption_texts.h"
#include "disconnected_page.h"
#include "ethernet_page.h"
#include "form_main.h"
#include "frame_captions.h"
#include "hour_glass.h"
#include "navigation_table.h"
#include "sensorgraph_page.h"

namespace reefdesk {

namespace {

constexpr int kLineBaudRate = 9600;
constexpr int kDefaultCurveLength = 12;
constexpr int kVersion70 = 0x700;
constexpr TColor kConnectedColor = 65280;  // lime

// The sensor page commands and their kinds.
constexpr std::pair<const char*, int> kSensorActions[] = {
    {"ActionTemperatura", 0},   {"ActionLivello", 5}, {"ActionPh", 1},          {"ActionRedox", 3},
    {"ActionConducibilita", 4}, {"ActionDensita", 6}, {"ActionAllagamento", 7}, {"ActionLight", 8}};

}  // namespace

void TFormMain::ActionConnettiExecute() {
  FPageControl->setCurrentWidget(FTabDisconnesso);
  ConnectSystem(2);
  if (!FModule.IsConnected()) return;
  const krymsbus::TDeviceProperties* controller = FModule.Master->GetDeviceInstance(0);
  FMaster = controller ? controller->VersionMajor * 256 + controller->VersionMinor : 0;
  CheckSystemUpdates(0);
}

void TFormMain::ActionDisconnettiExecute() {
  if (ConfirmDisconnect()) DisconnectSystem();
}

bool TFormMain::ConnectSystem(int mode) {
  TKryMsConnection& connection = *FModule.KryMsConnection;
  TKryRegistryData& registry = *FModule.KryRegistryData;
  connection.BusEnabled = true;
  const int port = registry.GetIntData(QStringLiteral("Port"));
  if (port >= 0) connection.SetPort(port + 1);
  if (registry.GetIntData(QStringLiteral("AutoDetectPort")) != 0 && mode != 3 &&
      connection.FindPort())
    registry.SetIntData(QStringLiteral("Port"), connection.GetPort() - 1);
  if (mode != 3) connection.SetBaudRate(kLineBaudRate);
  if (!FModule.Connect(static_cast<std::uint8_t>(mode))) return false;
  const TMsDevice& master = *FModule.Master;
  if (mode == 0 || (mode == 3 && !master.GetDataRead()))
    return mode != 0 || master.GetDeviceCount() > 0;
  FConnection = kConnectedColor;
  FStatusBar->ConnectionPanel().SetColor(FConnection);
  FStatusBar->SetPanelText(1, FCached[kCachedConnected]);
  Action(QStringLiteral("ActionConnetti")).setEnabled(false);
  Action(QStringLiteral("ActionDisconnetti")).setEnabled(true);
  if (!master.GetDataRead()) return false;
  if (const krymsbus::TDeviceProperties* controller = master.GetDeviceInstance(0))
    FStatusBar->SetPanelText(3, FCached[kCachedVersionLabel] + QStringLiteral(": ") +
                                    QString::number(controller->VersionMajor) + QLatin1Char('.') +
                                    QString::number(controller->VersionMinor));
  EnablePageActions();
  FModule.SetRefreshMode(2);
  // A controller without reference curves has no such item: asking its
  // size would be a bus error that ends the connection.
  TMsBaseData& curves = *FModule.CurveRiferimenti;
  const int curveLength = curves.GetDefined() ? curves.GetDetectedDimensionX() : 0;
  FCurveBufferLength = curveLength > 0 ? curveLength : kDefaultCurveLength;
  // Zeroed: the complex-programme page reads them before it writes them.
  for (std::vector<double>& buffer : FCurveBuffers)
    buffer.assign(static_cast<std::size_t>(FCurveBufferLength), 0.0);
  FTestMail = TTestMailWatch();
  FTabEthernet->ButtonTestMail().setEnabled(true);
  FTabEthernet->LabelTestMail().hide();
  FTabGrafico->ResetSensorGraph();
  const bool newer = FModule.ControllerFirmwareAbove(kVersion70) != 0;
  FXYConditionGroups = newer ? 3 : 2;
  FXYActionGroups = newer ? 4 : 3;
  return true;
}

void TFormMain::EnablePageActions() {
  THydroDataModule& m = FModule;
  const auto enable = [this](const char* name, bool on) {
    Action(QString::fromLatin1(name)).setEnabled(on);
  };
  for (const char* name :
       {"ActionCarica", "ActionSalva", "ActionSalvaConNome", "ActionProgrammaLingue",
        "ActionImpostazioni", "ActionAgenda", "ActionGrafico", "ActionVisualizzazione",
        "ActionInfoSistema", "ActionAzioni"})
    enable(name, true);
  enable("ActionPotenza", m.HasPowerUnits());
  enable("ActionTastiFunzione", m.HasFunctionKeys());
  enable("ActionProgrammiXY", m.HasComplexPrograms());
  enable("ActionSequenze", m.HasSequences());
  enable("ActionPompe", m.HasPumpUnits());
  enable("ActionEthernet", m.HasEthernetModule());
  for (const auto& [name, kind] : kSensorActions) enable(name, m.HasSensorKind(kind));
  enable("ActionSMS", m.HasSmsModule() && !m.FSmsModuleOffline && !m.FSmsModuleOldFirmware);
  enable("ActionDimmerLuce", m.HasDimmerLightUnits());
  enable("ActionDimmerPompe", m.HasDimmerPumpUnits());
  enable("ActionAggiornaOnLine", false);
}

void TFormMain::DisconnectSystem() {
  // 1: the poll stops and the data module lets go of the system.
  FModule.SetRefreshMode(0);
  FModule.Disconnect();
  // 2: the status bar's connection state.
  FStatusBar->IconPanel().SetFlags(0);
  FConnection = clRed;
  FStatusBar->ConnectionPanel().SetColor(FConnection);
  FStatusBar->SetPanelText(1, FCached[kCachedDisconnected]);
  FStatusBar->SetPanelText(3, QString());
  FStatusBar->SetPanelText(TStatusPanels::kClockPanel, QString());
  // 3: the commands of the disconnected window; ActionAzioni keeps its state.
  for (const char* name : {"ActionConnetti", "ActionAggiornaOnLine", "MenuLeggimemoriaEthernet"})
    Action(QString::fromLatin1(name)).setEnabled(true);
  for (const char* name :
       {"ActionDisconnetti", "ActionProgrammaLingue", "ActionGrafico", "ActionVisualizzazione",
        "ActionCarica", "ActionSalva", "ActionSalvaConNome", "ActionInfoSistema"})
    Action(QString::fromLatin1(name)).setEnabled(false);
  for (const TNavigationEntry& entry : NavigationTable())
    if (entry.page && entry.pageCode != kPageNoChange)
      Action(QString::fromLatin1(entry.action)).setEnabled(false);
  // 4 and 5: the buffers kept while connected, the update library.
  for (std::vector<double>& buffer : FCurveBuffers) buffer.clear();
  FCurveBufferLength = 0;
  FModule.UnloadUpdateLibrary();
  // 6 and 7: nothing blinks; the blank page.
  FBlinking.Clear(TBlinkList::TKind::Any);
  ShowBlankPage();
  FStatusBar->update();
  FStatusBar->IconPanel().update();
  // 8: a loading window still open goes once the events now queued are
  // done, so that code holding it meanwhile does not reach a freed window.
  FModule.FormCaricaDati.Free();
  // 9: the line back at its rate, the cursor back to normal.
  FModule.KryMsConnection->SetBaudRate(kLineBaudRate);
  SetDefaultScreenCursor();
}

}  // namespace reefdesk
