/*
 * Shows the live state of the units and sensors in owner-drawn grids and a scrolling column of
 * value boxes. BuildPage lays out rows and boxes from a layout; the display routines then store
 * polled values as cell objects or box texts, and the draw and hint methods work out pictures,
 * colours and texts from those objects. Column 0 holds each unit's table index, which ties a
 * polled unit to its row. Attach has to come before BuildPage, which reads the translator through
 * the module. The module's current selection is shared state, so methods that move it put it back.
 */
#include "livestatus_page.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "NumberText.h"
#include "caption_texts.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "live_cells.h"
#include "sensor_kinds.h"
#include "state_images.h"

namespace reefdesk {

namespace {

constexpr int kRowHeight = 38;
constexpr int kNameColumnWidth = 120;
constexpr int kStateColumnWidth = 38;
constexpr int kGridLeft = 8;
constexpr int kFirstLabelTop = 8;
constexpr int kLabelGap = 24;  // from a grid to the next label
constexpr int kGridGap = 2;    // from a label to its grid
constexpr int kSensorLabelLeft = 5;
constexpr int kHighestSensorKind = 8;
constexpr int kLightChannels = 6;
constexpr int kAddressField = 1;
constexpr int kTextTop = 2;
// The cells of the dimmer grids turn from cyan to blue as the level rises.
constexpr std::uint32_t kLevelBase = 0xFFFF00;
constexpr std::int32_t kOnBit = 0x80;
const char* const kErrorText = "Error";

// Element i of a list as 32 bits; 0 beyond it.
std::int32_t At(std::span<const std::int32_t> values, int i) {
  // The sign is tested before the cast, which would make a negative index huge.
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)]
                                                               : 0;
}

void DrawFixedCell(const TStringGrid& grid, QPainter& painter, int col, int row,
                   const QRect& rect) {
  painter.fillRect(rect, ToQColor(grid.FixedColor()));
  painter.setPen(ToQColor(clWindow));
  painter.drawText(rect, Qt::AlignCenter, grid.Cells(col, row));
}

// A data cell's text, centred across it, kTextTop below its top.
void DrawCellText(QPainter& painter, const QRect& rect, const QString& text, TColor color) {
  painter.setPen(ToQColor(color));
  painter.drawText(rect.adjusted(0, kTextTop, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
}

// Each level step takes 1 from the green byte of the blue-green-red colour. Level 50 gives
// 0xFFFF00 - 0x3200 = 0xFFCD00, and 255 gives 0xFF0000, pure blue. The mask keeps the subtraction
// from borrowing out of the blue byte.
QColor LevelColour(std::uint32_t value) {
  return ToQColor(static_cast<TColor>(kLevelBase - (value & 0xFFu) * 256));
}

void SetPosition(QWidget& widget, int left, int top) { widget.move(left, top); }

int Bottom(const QWidget& widget) { return widget.y() + widget.height(); }

}  // namespace

TLiveStatusPage::TLiveStatusPage(QWidget* parent)
    : TPage(QStringLiteral("TabData"), parent),
      FPageGridDispositivi(MakeNamed<QTabWidget>("PageGridDispositivi", this)),
      FTabUDPDosimetriche(MakeNamed<QWidget>("TabUDPDosimetriche", nullptr)),
      FTabPercentuali(MakeNamed<QWidget>("TabPercentuali", nullptr)) {
  // The sheets were made without a parent; adding them as tabs hands them to the tab widget. Their
  // order matters, since TabDataShow addresses them as tabs 0 and 1.
  FPageGridDispositivi->addTab(FTabUDPDosimetriche, QString());
  FPageGridDispositivi->addTab(FTabPercentuali, QString());
  FPageGridDispositivi->setCurrentIndex(0);
  FLabelUP = MakeNamed<QLabel>("LabelUP", FTabUDPDosimetriche);
  FGridUP = MakeGrid(*FTabUDPDosimetriche, "StringGridStatoUP", 9);
  FLabelPompe = MakeNamed<QLabel>("LabelPompe", FTabUDPDosimetriche);
  FGridPompe = MakeGrid(*FTabUDPDosimetriche, "StringGridStatoPompe", 4);
  FLabelDimmerLuce = MakeNamed<QLabel>("LabelDimmerLuce", FTabPercentuali);
  FGridDimmerLuce = MakeGrid(*FTabPercentuali, "StringGridStatoDimmerLuce", 8);
  FLabelLuciDemo = MakeNamed<QLabel>("LabelLuciDemo", FTabPercentuali);
  FLabelLuciDemo->hide();
  FLabelDimmerPompe = MakeNamed<QLabel>("LabelDimmerPompe", FTabPercentuali);
  FGridDimmerPompe = MakeGrid(*FTabPercentuali, "StringGridStatoDimmerPompe", 5);
  // The top grid of each sheet has a fixed place. The grids below depend on the height of the one
  // above and are placed in BuildPage.
  for (QLabel* label : {FLabelUP, FLabelDimmerLuce}) SetPosition(*label, kGridLeft, kFirstLabelTop);
  for (TStringGrid* grid : {FGridUP, FGridDimmerLuce})
    SetPosition(*grid, kGridLeft, kFirstLabelTop + FLabelUP->sizeHint().height() + kGridGap);

  FLabelSensori = MakeNamed<QLabel>("LabelSensori", this);
  FScrollBoxSensori = MakeNamed<QScrollArea>("ScrollBoxSensori", this);
  FScrollBoxSensori->setFixedWidth(kScrollBoxWidth);
  FScrollBoxSensori->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FSensorArea = new QWidget;
  FSensorArea->setAutoFillBackground(true);
  QPalette palette = FSensorArea->palette();
  palette.setColor(QPalette::Window, ToQColor(kScrollBoxColor));
  FSensorArea->setPalette(palette);
  FScrollBoxSensori->setWidget(FSensorArea);
  // The scale is kept as well as applied, because the sensor boxes are made later, in BuildPage,
  // and need it then.
  AddScaleRule([this](const TScale& scale) {
    FScale = scale;
    FScrollBoxSensori->setFixedWidth(scale.Apply(kScrollBoxWidth));
  });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPageGridDispositivi, 1);
  auto* sensors = new QVBoxLayout;
  sensors->addWidget(FLabelSensori);
  sensors->addWidget(FScrollBoxSensori, 1);
  layout->addLayout(sensors);

  // The fixed cells look alike in every grid; each grid draws its data cells.
  const auto draw =
      [this](void (TLiveStatusPage::*dataCell)(TStringGrid&, QPainter&, int, int, const QRect&)) {
        // The lambda captures the member pointer by value, as draw's parameter is gone when the
        // grid calls back. Header and name cells are filtered out here, so the data cell methods
        // can assume col and row of 1 or more.
        return [this, dataCell](TStringGrid& grid, QPainter& painter, int col, int row,
                                const QRect& rect, TGridDrawState) {
          if (col < grid.FixedCols() || row < grid.FixedRows())
            DrawFixedCell(grid, painter, col, row, rect);
          else
            (this->*dataCell)(grid, painter, col, row, rect);
        };
      };
  const auto hover = [this](QString (TLiveStatusPage::*hint)(int, int)) {
    // The hint method is only passed on; HoverCell decides whether the cell may be asked at all.
    return [this, hint](TStringGrid& grid, int col, int row) { HoverCell(grid, col, row, hint); };
  };
  FGridUP->OnDrawCell = draw(&TLiveStatusPage::DrawOutputCell);
  FGridPompe->OnDrawCell = draw(&TLiveStatusPage::DrawPumpCell);
  FGridDimmerLuce->OnDrawCell = draw(&TLiveStatusPage::DrawLightCell);
  FGridDimmerPompe->OnDrawCell = draw(&TLiveStatusPage::DrawDimmerPumpCell);
  FGridUP->OnHoverCell = hover(&TLiveStatusPage::OutputHint);
  FGridPompe->OnHoverCell = hover(&TLiveStatusPage::PumpHint);
  FGridDimmerLuce->OnHoverCell = hover(&TLiveStatusPage::LightHint);
  FGridDimmerPompe->OnHoverCell = hover(&TLiveStatusPage::DimmerPumpHint);

  SetCaptions(
      {Control(QStringLiteral("TabUDPDosimetriche"), 984),
       Control(QStringLiteral("TabPercentuali"), 985), Control(QStringLiteral("LabelUP"), 386),
       Control(QStringLiteral("LabelSensori"), 385), Control(QStringLiteral("LabelPompe"), 453),
       Control(QStringLiteral("LabelDimmerLuce"), 852),
       Control(QStringLiteral("LabelLuciDemo"), 854),
       Control(QStringLiteral("LabelDimmerPompe"), 901)});
}

TStringGrid* TLiveStatusPage::MakeGrid(QWidget& sheet, const char* name, int colCount) {
  // Two rows, the header and one data row, are the least a grid has here; ResetGrid goes back to
  // the same number.
  auto* grid = new TStringGrid(&sheet, colCount, 2);
  grid->setObjectName(QString::fromLatin1(name));
  // Leaves the painting of cells to OnDrawCell, so that stored objects can be shown as pictures
  // and colours.
  grid->DefaultDrawing = false;
  grid->SetDefaultRowHeight(kRowHeight);
  grid->SetFixedColor(clTeal);
  grid->SetColWidths(0, kNameColumnWidth);
  // Column 0 carries the unit's name and is wider; the state columns are as wide as a row is high,
  // which makes their cells square.
  for (int col = 1; col < colCount; ++col) grid->SetColWidths(col, kStateColumnWidth);
  grid->SetScrollBars(TScrollStyle::ssNone);
  AddScaleRule([grid](const TScale& scale) { grid->ScaleColWidths(scale.M, scale.D); });
  return grid;
}

void TLiveStatusPage::Attach(THydroDataModule& module, TBlinkList& blinkList) {
  // Both are kept by address and not owned, so they must outlive their use by the page.
  FModule = &module;
  FBlinkList = &blinkList;
}

void TLiveStatusPage::showEvent(QShowEvent* event) {
  TPage::showEvent(event);
  TabDataShow();
}

void TLiveStatusPage::TabDataShow() {
  // The page can be shown before Attach; the tabs then stay as they are until the next show.
  if (!FModule) return;
  const bool dosing = FModule->HasPowerUnits() || FModule->HasPumpUnits();
  const bool dimmers = FModule->HasDimmerPumpUnits() || FModule->HasDimmerLightUnits();
  FPageGridDispositivi->setTabVisible(0, dosing);
  FPageGridDispositivi->setTabVisible(1, dimmers);
  // With neither group present the whole tab widget goes, leaving the sensor column.
  FPageGridDispositivi->setVisible(dosing || dimmers);
}

bool TLiveStatusPage::Live() const {
  // The parent must be the stacked widget itself. While another page is on top, or the controller
  // is not connected, the display routines drop their values instead of storing them, so cells
  // keep their last state.
  const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
  return FModule && stack && stack->currentWidget() == this && FModule->IsConnected();
}

// ---- Building --------------------------------------------------------------

namespace {

// Shows at most maxRows rows (header included), with a vertical scroll bar
// beyond, and sizes the grid's client area to its columns and those rows.
void ShowRows(TStringGrid& grid, int maxRows) {
  // Example: with maxRows 5, a grid of 5 rows including the header shows no bar, while one of 6
  // scrolls and shows 5.
  const bool scrolls = grid.RowCount() > maxRows;
  grid.SetScrollBars(scrolls ? TScrollStyle::ssVertical : TScrollStyle::ssNone);
  const int shown = scrolls ? maxRows : grid.RowCount();
  grid.SetClientWidth(grid.CellsWidth());
  // Each row takes its grid line too; leaving that out would cut the last row short.
  grid.SetClientHeight((grid.DefaultRowHeight() + grid.GridLineWidth()) * shown);
}

}  // namespace

void TLiveStatusPage::ResetGrid(TStringGrid& grid, const std::vector<TLiveRow>& rows,
                                std::int32_t initial) {
  grid.SetScrollBars(TScrollStyle::ssNone);
  // Going back to two rows drops the units of the former layout. Row 1 cannot be dropped, so it is
  // blanked below; with no units it stays empty, and RowsOf passes over it because its name is
  // empty.
  grid.SetRowCount(2);
  for (int col = 0; col < grid.ColCount(); ++col) {
    grid.SetCells(col, 1, QString());
    grid.SetObjects(col, 1, 0);
  }
  int row = 1;
  for (const TLiveRow& unit : rows) {
    // The first unit uses the row that is already there; each later one adds a row.
    if (row >= grid.RowCount()) grid.SetRowCount(row + 1);
    grid.SetCells(0, row, unit.Name);
    // The table index goes into the name cell's object, where RowsOf and the hint methods look it
    // up.
    grid.SetObjects(0, row, unit.Index);
    for (int col = 1; col < grid.ColCount(); ++col) grid.SetObjects(col, row, initial);
    ++row;
  }
}

void TLiveStatusPage::BuildPage(const TLiveLayout& layout) {
  // 1 and 2: the power units, their outputs not known yet.
  for (int col = 1; col < FGridUP->ColCount(); ++col)
    FGridUP->SetCells(col, 0, QString(QChar(u'A' + col - 1)));
  ResetGrid(*FGridUP, layout.PowerUnits, live::kNoOutput);
  ShowRows(*FGridUP, kShownPowerRows);
  // 3 and 4: the sensor boxes, made at the window's scale once.
  DestroySensorBoxes();
  // top counts in unscaled units; the scale is applied where a position is set, so rounding does
  // not add up from box to box.
  int top = kFirstSensorTop;
  for (const TLiveSensorBox& sensor : layout.Sensors) {
    auto* label = new QLabel(FSensorArea);
    auto* box = new QLabel(FSensorArea);
    // On refusal both labels are still this method's to delete, and top does not move, so no gap
    // is left in the column.
    if (AddSensorStatusLabels(*label, *box, top, sensor)) {
      top += kSensorStep;
      FValueBoxes.push_back(box);
    } else {
      delete label;
      delete box;
    }
  }
  // Narrower than the scroll box by the frame on both sides, so that the area fits without being
  // cut off sideways.
  FSensorArea->setFixedSize(FScale.Apply(kScrollBoxWidth) - 2 * FScrollBoxSensori->frameWidth(),
                            FScale.Apply(top));
  // 5: the dosing pumps.
  const auto header = [](TStringGrid& grid) {
    for (int col = 1; col < grid.ColCount(); ++col) grid.SetCells(col, 0, QString::number(col));
  };
  const auto place = [this](const std::optional<std::vector<TLiveRow>>& rows, QLabel& label,
                            TStringGrid& grid, int maxRows) {
    label.setVisible(rows.has_value());
    grid.setVisible(rows.has_value());
    // An unset group hides its label and grid and leaves the old rows in place; an empty one still
    // shows the grid with a blank row.
    if (!rows) return false;
    // Starts at 0, unlike the power outputs: 0 has no state bits, so dimmer cells show the idle
    // picture until the first poll.
    ResetGrid(grid, *rows, 0);
    ShowRows(grid, maxRows);
    return true;
  };
  header(*FGridPompe);
  if (place(layout.PumpUnits, *FLabelPompe, *FGridPompe, kShownPumpRows)) {
    // Relies on ShowRows having already sized the power grid, as its bottom edge sets the place of
    // the label.
    SetPosition(*FLabelPompe, kGridLeft, Bottom(*FGridUP) + kLabelGap);
    SetPosition(*FGridPompe, kGridLeft, Bottom(*FLabelPompe) + kGridGap);
  }
  // 6: the dimmable lights; the moon column's header names the moon.
  header(*FGridDimmerLuce);
  // The grid has 8 columns, so this rewrites the heading of column 7, which header has just
  // numbered.
  for (int col = kLightChannels + 1; col < FGridDimmerLuce->ColCount(); ++col)
    FGridDimmerLuce->SetCells(col, 0, UiText(*FModule->Translator, 1040));
  const bool lights =
      place(layout.DimmerLights, *FLabelDimmerLuce, *FGridDimmerLuce, kShownLightRows);
  // 7: the dimmable pumps, below the lights when they show.
  header(*FGridDimmerPompe);
  if (place(layout.DimmerPumps, *FLabelDimmerPompe, *FGridDimmerPompe, kShownDimmerPumpRows)) {
    // Without lights the pumps move up to the place of the light label, which keeps its position
    // while hidden.
    SetPosition(*FLabelDimmerPompe, kGridLeft,
                lights ? Bottom(*FGridDimmerLuce) + kLabelGap : FLabelDimmerLuce->y());
    SetPosition(*FGridDimmerPompe, kGridLeft, Bottom(*FLabelDimmerPompe) + kGridGap);
  }
}

void TLiveStatusPage::DestroySensorBoxes() {
  // The blink list has been given the boxes by reference, so its control entries are dropped
  // before the boxes are deleted.
  if (FBlinkList) FBlinkList->Clear(TBlinkList::TKind::Control);
  const QList<QWidget*> children =
      FSensorArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  // Only direct children were collected, as deleting a widget deletes its own children too; a
  // nested one in the list would be deleted twice. The list is a copy, so deletion does not
  // disturb the loop.
  for (auto child = children.rbegin(); child != children.rend(); ++child) delete *child;
  // These pointers are dangling now; ShowSensorValue walks this list.
  FValueBoxes.clear();
}

bool TLiveStatusPage::AddSensorStatusLabels(QLabel& label, QLabel& box, int top,
                                            const TLiveSensorBox& sensor) {
  // Refused before anything is changed, so the caller may delete both labels.
  if (sensor.Kind < 0 || sensor.Kind > kHighestSensorKind || top < 0) return false;
  // The box stands against the right edge with a margin of kSensorLabelLeft; the name gets what is
  // left, with the same margin on either side.
  const int valueLeft = kScrollBoxWidth - kSensorBoxWidth - kSensorLabelLeft;
  label.setParent(FSensorArea);
  label.setText(sensor.Name);
  label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label.setProperty("Tag", -100);
  QPalette labelPalette = label.palette();
  labelPalette.setColor(QPalette::WindowText, ToQColor(clAqua));
  label.setPalette(labelPalette);
  const int height = label.sizeHint().height();
  label.setGeometry(FScale.Apply(kSensorLabelLeft), FScale.Apply(top),
                    FScale.Apply(valueLeft - 2 * kSensorLabelLeft), FScale.Apply(height));
  box.setParent(FSensorArea);
  box.setText(QStringLiteral("?"));
  box.setAlignment(Qt::AlignCenter);
  box.setFrameShape(QFrame::Box);
  box.setAutoFillBackground(true);
  QPalette boxPalette = box.palette();
  boxPalette.setColor(QPalette::Window, ToQColor(live::SensorKindColor(sensor.Kind)));
  boxPalette.setColor(QPalette::WindowText, ToQColor(clBlack));
  box.setPalette(boxPalette);
  // The table index is the key by which ShowSensorValue finds the box of the selected sensor.
  box.setProperty("Tag", sensor.Index);
  box.setGeometry(FScale.Apply(valueLeft), FScale.Apply(top), FScale.Apply(kSensorBoxWidth),
                  FScale.Apply(height));
  // Widgets added to a parent that is already visible stay hidden until they are shown explicitly.
  label.show();
  box.show();
  return true;
}

// ---- Display routines --------------------------------------------------

void TLiveStatusPage::ShowSensorValue(int rawValue, std::uint8_t alarm, bool locked) {
  // Works on the sensor currently selected in the module: index, kind, unit and transformation are
  // read from there, so the caller must select the sensor before passing its value.
  if (!Live()) return;
  THydroDataModule& m = *FModule;
  for (QLabel* box : FValueBoxes) {
    if (box->property("Tag").toInt() != m.FSensorIndex) continue;
    QString text;
    // An alarm or a lock makes a valid value blink; an invalid value blinks in any case.
    bool blinking = alarm != 0 || locked;
    // Tested before the kind, so that a raw value below the valid range is neither looked up as a
    // digital state nor transformed.
    if (rawValue < kLowestValidSensorValue) {
      text = QStringLiteral("? ") + m.FSensorUnitText;
      blinking = true;
    } else if (sensors::IsDigitalSensorKind(m.FSensorKind)) {
      text = m.GetDigitalStateText(rawValue);
    } else {
      // The raw value stands as it is when the sensor has no transformation.
      double value = rawValue;
      if (m.FSensorTransformation) m.FSensorTransformation->Transform(rawValue, value);
      text = live::SensorValueText(value, static_cast<int>(m.GetSensorLimit(4)),
                                   UserDecimalSeparator()) +
             QLatin1Char(' ') + m.FSensorUnitText;
    }
    // The text is set only when it differs, which spares a repaint at every poll. The alarm colour
    // is passed on each time, since it can change while the text stays the same.
    if (box->text() != text) box->setText(text);
    if (FBlinkList) FBlinkList->SetValueAlarmColor(*box, blinking);
  }
}

void TLiveStatusPage::StoreCell(TStringGrid& grid, int col, int row, std::int32_t value) {
  // Only a real change is stored, so a poll with equal values leaves the cell alone.
  if (grid.Objects(col, row) != value) grid.SetObjects(col, row, value);
}

std::vector<int> TLiveStatusPage::RowsOf(const TStringGrid& grid, int entry) {
  std::vector<int> rows;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    if (grid.Objects(0, row) == entry && !grid.Cells(0, row).isEmpty()) rows.push_back(row);
  return rows;
}

void TLiveStatusPage::ShowPowerUnitOutputs(std::span<const std::int32_t> states, int count) {
  if (!Live()) return;
  // The smallest of the reported count, the values received and the grid's data columns. With
  // count 6, 8 values and 9 columns, columns 1 to 6 are written and 7 and 8 keep what they had.
  const int last = std::min({count, static_cast<int>(states.size()), FGridUP->ColCount() - 1});
  for (int row : RowsOf(*FGridUP, FModule->FPowerUnitIndex))
    for (int col = 1; col <= last; ++col) StoreCell(*FGridUP, col, row, At(states, col - 1));
}

void TLiveStatusPage::ShowPumpStates(std::span<const std::int32_t> states, int count) {
  if (!Live()) return;
  // The pump grid has 4 columns, so at most three pumps of a unit are shown.
  const int last = std::min({count, static_cast<int>(states.size()), FGridPompe->ColCount() - 1});
  for (int row : RowsOf(*FGridPompe, FModule->FPumpUnitIndex))
    for (int col = 1; col <= last; ++col) StoreCell(*FGridPompe, col, row, At(states, col - 1));
}

void TLiveStatusPage::UpdateLightStateGrid(int channelCount,
                                           std::span<const std::int32_t> channelFlags,
                                           std::span<const std::int32_t> channelProgramLevels,
                                           std::span<const std::int32_t> channelLevels,
                                           int moonCount, std::span<const std::int32_t> moonFlags,
                                           std::span<const std::int32_t> moonProgramLevels,
                                           std::span<const std::int32_t> moonLevels) {
  if (!Live()) return;
  THydroDataModule& m = *FModule;
  // The unit is the one selected in the module, so the lists passed in must belong to that
  // selection.
  const int unit = m.FDimmerLightIndex;
  for (int row : RowsOf(*FGridDimmerLuce, unit)) {
    // Columns beyond the unit's channels or moons are written too; they receive kNoOutput and are
    // drawn as absent.
    for (int col = 1; col < FGridDimmerLuce->ColCount(); ++col) {
      std::int32_t value;
      if (col <= kLightChannels) {
        value = live::LightChannelValue(col, channelCount, channelFlags, channelProgramLevels,
                                        channelLevels,
                                        ControllerManualByte(*m.DimmerLuceManuale, unit, col - 1));
      } else {
        // Column 7 is moon 0. The moon's manual bytes are looked up by moon alone, the channels'
        // by unit and channel.
        const int moon = col - kLightChannels - 1;
        value = live::MoonValue(moon, moonCount, moonFlags, moonProgramLevels, moonLevels,
                                UnitManualByte(*m.LunaManualeDimmerLuce, moon),
                                UnitManualByte(*m.LunaManualeTimerDimmerLuce, moon, 0));
      }
      StoreCell(*FGridDimmerLuce, col, row, value);
    }
  }
}

void TLiveStatusPage::UpdatePumpStateGrid(std::span<const std::int32_t> states,
                                          std::span<const std::int32_t> programLevels,
                                          std::span<const std::int32_t> levels, int count) {
  if (!Live()) return;
  THydroDataModule& m = *FModule;
  const int unit = m.FDimmerPumpUnitIndex;
  constexpr int kVersion70 = 0x700;
  const bool newer = m.ControllerFirmwareAbove(kVersion70) != 0;
  // Bounded by count and the columns but not by the lists, whose missing elements read as 0.
  const int last = std::min(FGridDimmerPompe->ColCount() - 1, count);
  for (int row : RowsOf(*FGridDimmerPompe, unit)) {
    for (int col = 1; col <= last; ++col) {
      // On firmware that is not above 7.0 the manual byte is not consulted, and the pump counts as
      // manual.
      const bool programme =
          newer && ControllerManualByte(*m.DimmerPompeManuale, unit, col - 1) == live::kAutomatic;
      StoreCell(*FGridDimmerPompe, col, row,
                live::DimmerPumpValue(col, states, programLevels, levels, programme));
    }
  }
}

int TLiveStatusPage::ControllerManualByte(TMsBaseData& item, int entry, int element) const {
  // Whatever cannot be read, be it a table not loaded, another data kind or an index out of range,
  // counts as automatic. A missing table therefore leaves the programme in charge of the mode
  // shown.
  if (!IsDefinedAndLoaded(item) || item.GetDataKind() != dkMatrix || entry < 0 || element < 0 ||
      entry >= item.GetDetectedDimensionY() || element >= item.GetDetectedDimensionX())
    return live::kAutomatic;
  return static_cast<int>(item.GetMatrixElement(entry, element));
}

int TLiveStatusPage::UnitManualByte(TMsBaseData& item, int element, int field) const {
  if (!IsDefinedAndLoaded(item) || element < 0 || element >= item.GetDetectedDimensionX())
    return live::kAutomatic;
  // A negative field means a vector of plain values; otherwise the element is a record and the
  // field picks one of its values, as with field 0 of the moon timer.
  return static_cast<int>(field < 0 ? item.GetVectorElement(element)
                                    : item.GetVectorField(element, field));
}

// A bit mask for the dimmable-light unit currently selected, bit 0 for channel 1. Callers select
// the unit first; without the table no channel counts as a relay.
int TLiveStatusPage::RelayChannels() const {
  TMsBaseData& outputs = *FModule->NumeroUsciteDimmerLuce;
  return IsDefinedAndLoaded(outputs) ? static_cast<int>(outputs.GetField(2)) : 0;
}

int TLiveStatusPage::MoonCount() const {
  TMsBaseData& outputs = *FModule->NumeroUsciteDimmerLuce;
  // Depends on the selected unit as well, so it has to be read before the former selection is
  // restored.
  return IsDefinedAndLoaded(outputs) ? static_cast<int>(outputs.GetField(1)) : 0;
}

// ---- Drawing ---------------------------------------------------------------

void TLiveStatusPage::DrawOutputCell(TStringGrid& grid, QPainter& painter, int col, int row,
                                     const QRect& rect) {
  const std::int32_t object = grid.Objects(col, row);
  const int image = live::OutputStateImage(object);
  if (image < 0) {
    painter.fillRect(rect, ToQColor(cl3DLight));
  } else {
    // The on bit gives the background alone; the picture was chosen with that bit cleared, so an
    // output has the same picture on and off.
    painter.fillRect(rect, ToQColor(object & kOnBit ? clBlue : clWhite));
    // kNoImage (1000) is no index to draw: a code 0 cell passes the grey test above, and this
    // bound leaves it with its background only.
    if (image < ImageListBig().Count()) ImageListBig().DrawCentred(painter, rect, image);
  }
  DrawCellText(painter, rect, grid.Cells(col, row), clBlack);
}

void TLiveStatusPage::DrawPumpCell(TStringGrid& grid, QPainter& painter, int col, int row,
                                   const QRect& rect) {
  const std::int32_t object = grid.Objects(col, row);
  int image = -1;
  // -1 has every bit set, so it must be ruled out before the on bit is tested, or an absent pump
  // would turn blue.
  painter.fillRect(rect, ToQColor(object != -1 && (object & kOnBit) ? clBlue : grid.Color()));
  if (object == -1) {
    image = live::kIdleImage;
  } else {
    // Only the low four bits name the state here: 0x82 and 0x02 both give picture 33, the first on
    // blue.
    switch (object & 0x0F) {
      case 2:
        image = 33;
        break;
      case 4:
        image = 49;
        break;
      case 11:
        image = 41;
        break;
      default:
        break;
    }
  }
  ImageListBig().DrawCentred(painter, rect, image);
  DrawCellText(painter, rect, grid.Cells(col, row), clBlack);
}

void TLiveStatusPage::DrawLightCell(TStringGrid& grid, QPainter& painter, int col, int row,
                                    const QRect& rect) {
  THydroDataModule& m = *FModule;
  // Drawing can happen at any time, so the unit selected by whoever else uses the module is put
  // back once the relay mask is read.
  const int kept = m.FDimmerLightIndex;
  m.SelectDimmerLightUnit(grid.Objects(0, row));
  // Example: a mask of 5 makes channels 1 and 3 relays. The moon column is excluded before the
  // shift.
  const bool relay = col <= kLightChannels && (RelayChannels() >> (col - 1)) & 1;
  m.SelectDimmerLightUnit(kept);
  const auto value = static_cast<std::uint32_t>(grid.Objects(col, row));
  const std::uint32_t level = value & 0xFFu;
  QString text =
      relay ? UiText(*m.Translator, level ? 120 : 121) : QString::number(level) + QLatin1Char('%');
  painter.fillRect(rect, ToQColor(grid.Color()));
  // Must come before the next test, which absent values would pass as well. kNoOutput, seen as
  // unsigned, is 0xFFFFFFFF and ends here.
  if (value >= live::kAbsentChannel) {
    painter.fillRect(rect, ToQColor(cl3DLight));
    text.clear();
  } else if (value > 0xFFFFu) {
    painter.fillRect(rect, LevelColour(value));
  } else {
    ImageListBig().DrawCentred(painter, rect, live::kIdleImage);
    text.clear();
  }
  DrawCellText(painter, rect, text, clBlack);
}

void TLiveStatusPage::DrawDimmerPumpCell(TStringGrid& grid, QPainter& painter, int col, int row,
                                         const QRect& rect) {
  const auto value = static_cast<std::uint32_t>(grid.Objects(col, row));
  QString text = QString::number(value & 0xFFu) + QLatin1Char('%');
  painter.fillRect(rect, ToQColor(grid.Color()));
  // Bit 16 is tested first, so a pump without it is shown idle whatever its error bit says.
  if (!(value & 0x10000u)) {
    ImageListBig().DrawCentred(painter, rect, live::kIdleImage);
    text.clear();
  } else if (value & 0x20000u) {
    painter.fillRect(rect, ToQColor(clRed));
    ImageListBig().DrawCentred(painter, rect, live::kIdleImage);
    text = QString::fromLatin1(kErrorText);
  } else {
    painter.fillRect(rect, LevelColour(value));
  }
  DrawCellText(painter, rect, text, clBlack);
}

// ---- Hints -------------------------------------------------------------------

void TLiveStatusPage::HoverCell(TStringGrid& grid, int col, int row,
                                QString (TLiveStatusPage::*hint)(int, int)) {
  QString text;
  // The name column, the header and an offline controller give no hint. The connection is tested
  // before the hint method runs, since those methods use the module without testing it.
  if (col > 0 && row > 0 && FModule && FModule->IsConnected()) text = (this->*hint)(col, row);
  // Also set when empty, so that the text of the cell just left does not stay behind as the grid's
  // tooltip.
  grid.setToolTip(text);
  if (text.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Shown at once, where the cell is, instead of after the hint delay.
  const QRect cell = grid.CellRect(col, row);
  // Cell rectangles are relative to the viewport, not to the grid's frame, hence the viewport maps
  // the point to the screen.
  QToolTip::showText(grid.viewport()->mapToGlobal(cell.center()), text, &grid);
}

// output counts from 0. The code comes from the module's cache and not from the cell, so the hint
// can be newer than the picture. Example: 148 has bit 7 set, giving text 120 in the state line,
// and code 20 adds text 355 below it.
QString TLiveStatusPage::OutputStateHint(int unit, int output) {
  const TTranslator& translator = *FModule->Translator;
  const int code = FModule->GetCachedOutputState(unit, output);
  const QString stateLine = UiText(translator, 167) + QStringLiteral(": ") +
                            UiText(translator, code != -1 && (code & kOnBit) ? 120 : 121);
  const int text = code == -1 ? -1 : live::OutputStateHintText(code);
  // Code 1 is answered with its own text, without the state line; it has to be caught before the
  // general case, which would put that line in front.
  if ((code & ~kOnBit) == 1) return UiText(translator, 364).trimmed();
  if (text == 0) return stateLine.trimmed();
  if (text > 0) return (stateLine + QStringLiteral("\n\n") + UiText(translator, text)).trimmed();
  // Reached for an unknown state and for codes without a hint; OutputHint then shows the device
  // name alone.
  return QString();
}

QString TLiveStatusPage::OutputHint(int col, int row) {
  THydroDataModule& m = *FModule;
  const int unit = FGridUP->Objects(0, row);
  // Devices are named by bus address and an output counted from 1, which is the column; the state
  // cache below counts from 0.
  const QString name = m.GetDeviceName(static_cast<int>(m.GetPowerUnitField(unit, false)), col);
  if (name.isEmpty()) return QString();
  return (UiText(*m.Translator, 365) + QStringLiteral(": ") + name + QLatin1Char('\n') +
          OutputStateHint(unit, col - 1))
      .trimmed();
}

QString TLiveStatusPage::PumpHint(int col, int row) {
  THydroDataModule& m = *FModule;
  const TDefinitionTable table(*m.DefinizionePompe, kAddressField);
  const QString name = m.GetDeviceName(table.Address(FGridPompe->Objects(0, row)), col);
  if (name.isEmpty()) return QString();
  const std::int32_t value = FGridPompe->Objects(col, row);
  // Low bits of 11 win over the on bit: 0x8B gives 578, while 0x82 gives 120 and 0x02 gives 121.
  const int state = (value & 0x0F) == 11 ? 578 : (value & kOnBit) ? 120 : 121;
  const TTranslator& translator = *m.Translator;
  return UiText(translator, 365) + QStringLiteral(": ") + name + QLatin1Char('\n') +
         UiText(translator, 167) + QStringLiteral(": ") + UiText(translator, state);
}

QString TLiveStatusPage::LightHint(int col, int row) {
  THydroDataModule& m = *FModule;
  const TTranslator& translator = *m.Translator;
  const int unit = FGridDimmerLuce->Objects(0, row);
  const int kept = m.FDimmerLightIndex;
  // The relay mask, the moon count and the names are read while the row's own unit is selected.
  // The former selection comes back before the first return, so no path leaves it moved.
  m.SelectDimmerLightUnit(unit);
  const TDefinitionTable table(*m.DefinizioneDimmerLuce, kAddressField);
  const QString name = m.GetDeviceName(table.Address(unit), col);
  const bool moon = col > kLightChannels;
  // The moon column is ruled out first, since the mask describes channels only.
  const bool relay = !moon && (RelayChannels() >> (col - 1)) & 1;
  const bool noMoon = moon && col - kLightChannels - 1 >= MoonCount();
  m.SelectDimmerLightUnit(kept);
  // A channel without a name has no hint, whereas a moon needs none, as its caption comes from
  // text 848.
  if (noMoon || (name.isEmpty() && !moon)) return QString();
  const auto value = static_cast<std::uint32_t>(FGridDimmerLuce->Objects(col, row));
  const std::uint32_t level = value & 0xFFu;
  const int state = live::LightStateText(value);
  QString hint = UiText(translator, 784) + QStringLiteral(": ") +
                 (moon ? UiComposedText(translator, 848, QString()) : name) + QLatin1Char('\n') +
                 UiText(translator, 167) + QStringLiteral(": ") +
                 (state ? UiText(translator, state) : QString());
  // For a relay the level is reported as a switching state, just as its cell shows it, and not as
  // a percentage.
  if (relay)
    hint += QStringLiteral("\n\n") + UiText(translator, 167) + QStringLiteral(": ") +
            UiText(translator, level ? 120 : 121);
  else
    hint += QStringLiteral("\n\n") + UiText(translator, 785) + QStringLiteral(": ") +
            QString::number(level) + QLatin1Char('%');
  return hint;
}

QString TLiveStatusPage::DimmerPumpHint(int col, int row) {
  THydroDataModule& m = *FModule;
  const TTranslator& translator = *m.Translator;
  const TDefinitionTable table(*m.DefinizioneDimmerPompe, kAddressField);
  // The address is read from the definition table by the row's index, so the module's selection is
  // not touched here.
  const QString name = m.GetDeviceName(table.Address(FGridDimmerPompe->Objects(0, row)), col);
  if (name.isEmpty()) return QString();
  const auto value = static_cast<std::uint32_t>(FGridDimmerPompe->Objects(col, row));
  // The state text and the level come from the same stored value as the drawing, so hint and cell
  // agree. Example: 0x56432 has bits 16 and 18 set, mode 100 and level 50, which gives text 361
  // and 50%.
  const int state = live::DimmerPumpStateText(value);
  return UiText(translator, 782) + QStringLiteral(": ") + name + QLatin1Char('\n') +
         UiText(translator, 167) + QStringLiteral(": ") +
         (state ? UiText(translator, state) : QString()) + QLatin1Char('\n') +
         UiText(translator, 361) + QStringLiteral(": ") + QString::number(value & 0xFFu) +
         QLatin1Char('%');
}

}  // namespace reefdesk
