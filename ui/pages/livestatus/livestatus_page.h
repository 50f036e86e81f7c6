// The live status page TabData: one row per power unit with the state of
// each output, a box per sensor with its value, and rows for the dosing-pump
// units, the dimmable lights and the dimmable pumps. It is built from the
// controller's tables each time the user opens it; from then on the data
// module's poll pushes every reading into it through the display routines,
// each of which stores and repaints only the cells whose value changed, and
// does nothing while another page shows or no system is connected.
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <cstdint>
#include <span>
#include <vector>

#include "blink_list.h"
#include "live_layout.h"
#include "page.h"
#include "string_grid.h"

namespace reefdesk {

class THydroDataModule;
class TMsBaseData;

class TLiveStatusPage : public TPage {
 public:
  // Rows shown before a grid scrolls: power units, dosing pumps, dimmable
  // lights, dimmable pumps (the header row included).
  static constexpr int kShownPowerRows = 9;
  static constexpr int kShownPumpRows = 4;
  static constexpr int kShownLightRows = 3;
  static constexpr int kShownDimmerPumpRows = 4;
  // The sensor boxes: the first top and the step between them.
  static constexpr int kFirstSensorTop = 16;
  static constexpr int kSensorStep = 24;
  static constexpr int kSensorBoxWidth = 110;
  static constexpr int kScrollBoxWidth = 190;
  static constexpr TColor kScrollBoxColor = 8404992;

  explicit TLiveStatusPage(QWidget* parent = nullptr);

  // The data module the page reads and the window's list of what blinks.
  void Attach(THydroDataModule& module, TBlinkList& blinkList);

  QTabWidget& PageGridDispositivi() { return *FPageGridDispositivi; }
  TStringGrid& StringGridStatoUP() { return *FGridUP; }
  TStringGrid& StringGridStatoPompe() { return *FGridPompe; }
  TStringGrid& StringGridStatoDimmerLuce() { return *FGridDimmerLuce; }
  TStringGrid& StringGridStatoDimmerPompe() { return *FGridDimmerPompe; }
  QScrollArea& ScrollBoxSensori() { return *FScrollBoxSensori; }
  QLabel& LabelPompe() { return *FLabelPompe; }
  QLabel& LabelDimmerLuce() { return *FLabelDimmerLuce; }
  QLabel& LabelDimmerPompe() { return *FLabelDimmerPompe; }
  // The sensors' value boxes, in the order they were made.
  const std::vector<QLabel*>& SensorValueBoxes() const { return FValueBoxes; }

  // The sheets of the grids show for the kinds present.
  void TabDataShow();
  // Builds the grids and the sensor boxes for a layout (the page's opening,
  // without showing it).
  void BuildPage(const TLiveLayout& layout);
  // Places one sensor's name label and value box at top; false (nothing
  // placed) for a kind above 8 or a negative top.
  bool AddSensorStatusLabels(QLabel& label, QLabel& box, int top, const TLiveSensorBox& sensor);

  // ---- Display routines of the poll, for the data module's current unit --
  void ShowSensorValue(int rawValue, std::uint8_t alarm, bool locked);
  void ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count);
  void ShowPumpStates(std::span<const std::int32_t> states, int count);
  void UpdateLightStateGrid(int channelCount, std::span<const std::int32_t> channelFlags,
                            std::span<const std::int32_t> channelProgramLevels,
                            std::span<const std::int32_t> channelLevels, int moonCount,
                            std::span<const std::int32_t> moonFlags,
                            std::span<const std::int32_t> moonProgramLevels,
                            std::span<const std::int32_t> moonLevels);
  void UpdatePumpStateGrid(std::span<const std::int32_t> states,
                           std::span<const std::int32_t> programLevels,
                           std::span<const std::int32_t> levels, int count);

  // The hint text of output (0-based) of power-unit entry unit.
  QString OutputStateHint(int unit, int output);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TStringGrid* MakeGrid(QWidget& sheet, const char* name, int colCount);
  // A grid back to its header row and one empty row, without scroll bars.
  void ResetGrid(TStringGrid& grid, const std::vector<TLiveRow>& rows, std::int32_t initial);
  void DestroySensorBoxes();
  // The display routines work only while the page shows a connected system.
  bool Live() const;
  // Stores a cell's value and repaints the cell when it changed.
  static void StoreCell(TStringGrid& grid, int col, int row, std::int32_t value);
  // The rows whose unit is entry.
  static std::vector<int> RowsOf(const TStringGrid& grid, int entry);
  // The manual byte of a dimmable-light channel or dimmable pump, as the
  // controller keeps it per unit entry; automatic when it keeps none.
  int ControllerManualByte(TMsBaseData& item, int entry, int element) const;
  // A byte of the selected dimmable light's own vectors; automatic when
  // missing.
  int UnitManualByte(TMsBaseData& item, int element, int field = -1) const;
  // The relay channels of the selected dimmable light: bit c - 1 for c.
  int RelayChannels() const;
  int MoonCount() const;

  // The data cells and hints of the four grids.
  void DrawOutputCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect);
  void DrawPumpCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect);
  void DrawLightCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect);
  void DrawDimmerPumpCell(TStringGrid& grid, QPainter& painter, int col, int row,
                          const QRect& rect);
  QString OutputHint(int col, int row);
  QString PumpHint(int col, int row);
  QString LightHint(int col, int row);
  QString DimmerPumpHint(int col, int row);
  // The one hint procedure of the grids: shows the hint of a data cell at
  // once, or clears the grid's hint.
  void HoverCell(TStringGrid& grid, int col, int row, QString (TLiveStatusPage::*hint)(int, int));

  THydroDataModule* FModule = nullptr;
  TBlinkList* FBlinkList = nullptr;
  TScale FScale;

  QTabWidget* FPageGridDispositivi;
  QWidget* FTabUDPDosimetriche;
  QWidget* FTabPercentuali;
  QLabel* FLabelUP;
  TStringGrid* FGridUP;
  QLabel* FLabelPompe;
  TStringGrid* FGridPompe;
  QLabel* FLabelDimmerLuce;
  TStringGrid* FGridDimmerLuce;
  QLabel* FLabelLuciDemo;
  QLabel* FLabelDimmerPompe;
  TStringGrid* FGridDimmerPompe;
  QLabel* FLabelSensori;
  QScrollArea* FScrollBoxSensori;
  QWidget* FSensorArea;
  std::vector<QLabel*> FValueBoxes;
};

}  // namespace reefdesk
