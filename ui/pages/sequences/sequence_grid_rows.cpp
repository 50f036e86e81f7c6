/*
 * Turns the table rows of the module's selected sequence into the texts and validity marks of the
 * step grid. Build walks the table one step at a time, has sequences::DecodeStep join the rows of
 * a step and passes the result to SequenceStepTexts, which picks a text function by the step's
 * mode. Those functions find the unit in its table, check its bus address and ask the module for
 * names. FSequence and FSequenceFirstRow must be set in the module before Build runs. Making the
 * text of a sensor or light dimmer step also selects that sensor or dimmer in the module.
 */
#include "sequence_grid_rows.h"

#include "caption_texts.h"
#include "datamodel/data_item.h"
#include "datamodel/device.h"
#include "hydro_data_module.h"
#include "sensor_kinds.h"
#include "time_texts.h"

namespace reefdesk {
namespace {

using sequences::TSequenceStep;
using sequences::TStepRow;

const QString kUnknown = QStringLiteral("???");

constexpr int kHeaderTexts[kSequenceGridCols] = {815, 777, 780, 778, 858};
// SequenceStepTexts reads this with the fixed indexes 0, 1, 3, 5 and 7; the -1 entries are gaps it
// does not touch.
constexpr int kKindTexts[] = {768, 769, 770, 771, -1, 773, -1, 772};
constexpr int kOff = 290, kOn = 291, kAutomatic = 244;
constexpr int kProgramText = 1072;
constexpr int kEqualText = 846, kAboveText = 844, kBelowText = 843;

// Fields of a DefinizioneSequenze row and of the unit tables.
enum { fSequence, fMode, fDevice, fElement, fValue };
constexpr int kSensorAddressField = 1, kSensorProbeField = 2;
constexpr int kPumpAddressField = 1;
constexpr int kDimmerAddressField = 1;

TStepRow ReadRow(TMsBaseData& table, int row) {
  return {static_cast<int>(table.GetVectorField(row, fMode)),
          static_cast<int>(table.GetVectorField(row, fDevice)),
          static_cast<int>(table.GetVectorField(row, fElement)),
          static_cast<int>(table.GetVectorField(row, fValue))};
}

QString Text(THydroDataModule& module, int number) { return UiText(*module.Translator, number); }

// The letter of element index, with " - " and its name when the name is its
// own.
QString LetterAndName(const QString& letter, const QString& name) {
  // Avoids showing the letter twice: letter "B" with the name "B" or no name gives "B", with the
  // name "Heater" it gives "B - Heater".
  return name.isEmpty() || name == letter ? letter : letter + QStringLiteral(" - ") + name;
}

// The unit table entry of a step and its bus address; an entry outside the
// table or an address outside the slave range is not known.
struct TStepUnit {
  bool Known = false;
  int Address = -1;
};
// Checks the table pointer and the entry before the table is read. The default result has Known
// false, so callers test Known before they use Address.
TStepUnit FindUnit(THydroDataModule& module, TMsBaseData* table, int entry, int addressField) {
  if (table == nullptr || entry < 0 || entry >= table->GetDetectedDimensionX()) return {};
  const int address = static_cast<int>(table->GetVectorField(entry, addressField));
  const bool known = address < module.IdentificativiSlave->GetDetectedDimensionX();
  return {known, address};
}

QString OutletText(THydroDataModule& module, const TStepRow& row) {
  if (row.Device < 0 || row.Device >= module.DefinizioneCiabatte->GetDetectedDimensionX())
    return kUnknown;
  const int address = static_cast<int>(module.GetPowerUnitField(row.Device, false));
  if (address >= module.IdentificativiSlave->GetDetectedDimensionX()) return kUnknown;
  // Name index 0 belongs to the unit itself, so the outlets start at 1: element 2 is shown as
  // letter C and takes name 3.
  const QString outlet =
      LetterAndName(QChar(u'A' + row.Element), module.GetDeviceName(address, row.Element + 1));
  return module.FormatPowerUnitName(module.GetDeviceName(address, 0), row.Device) +
         QStringLiteral("  |  ") + outlet;
}

std::array<QString, 4> SensorTexts(THydroDataModule& module, const TSequenceStep& step) {
  const TStepRow& row = step.Main;
  const TStepUnit sensor =
      FindUnit(module, module.DefinizioneSensori, row.Device, kSensorAddressField);
  if (!sensor.Known) return {Text(module, 770), kUnknown, kUnknown, kUnknown};
  // Must come before the reads of FSensorKind, FSensorTransformation and FSensorUnitText below,
  // which describe the selected sensor. The selection is not put back afterwards.
  module.SelectSensor(row.Device);
  QString value;
  // In a sensor step Element carries the comparison: 0 is equal, 3 is above and 4 is below. With
  // another code the value stands without a comparison text.
  switch (row.Element) {
    case 0:
      value = QLatin1Char(' ') + Text(module, kEqualText) + QLatin1Char(' ');
      break;
    case 3:
      value = QLatin1Char(' ') + Text(module, kAboveText) + QLatin1Char(' ');
      break;
    case 4:
      value = QLatin1Char(' ') + Text(module, kBelowText) + QLatin1Char(' ');
      break;
    default:
      break;
  }
  if (sensors::IsDigitalSensorKind(module.FSensorKind)) {
    value += module.GetDigitalStateText(row.Value);
  } else {
    // Starts as the stored number, so a sensor without a transformation shows that number
    // unchanged.
    double user = row.Value;
    if (module.FSensorTransformation) module.FSensorTransformation->Transform(row.Value, user);
    // Sensor limit 4 is used as the count of decimals; a negative one is raised to 0.
    const int decimals = static_cast<int>(module.GetSensorLimit(4));
    value += QString::number(user, 'f', std::max(decimals, 0)) + QLatin1Char(' ') +
             module.FSensorUnitText;
  }
  // The name index comes from the sensor's own table entry, so sensors that share one bus address
  // can still have different names.
  const int probe =
      static_cast<int>(module.DefinizioneSensori->GetVectorField(row.Device, kSensorProbeField));
  return {Text(module, 770), value,
          module.FormatSensorName(module.GetDeviceName(sensor.Address, probe), row.Device),
          step.Timeout > 0 ? DurationText(step.Timeout) : QString()};
}

QString PumpText(THydroDataModule& module, const TStepRow& row) {
  const TStepUnit unit = FindUnit(module, module.DefinizionePompe, row.Device, kPumpAddressField);
  if (!unit.Known) return kUnknown;
  const QString text =
      module.FormatPumpUnitName(module.GetDeviceName(unit.Address, 0), row.Device) +
      QStringLiteral("  ") + QChar(u'A' + row.Element);
  const QString name = module.GetDeviceName(unit.Address, row.Element + 1);
  // The name is left out when it merely repeats the text built above.
  return name.isEmpty() || name == text ? text : text + QStringLiteral(" - ") + name;
}

// One special value stands for the return to the program and gets a words-only text; other values
// are shown as a percentage, 40 as "40%".
QString PowerText(THydroDataModule& module, int value) {
  return value == sequences::kBackToProgram ? Text(module, kProgramText)
                                            : QString::number(value) + QLatin1Char('%');
}

// A dimmer's unit, "  P", the channel or pump number of two digits and its
// name.
QString DimmerText(THydroDataModule& module, const TStepRow& row, bool light) {
  TMsBaseData* table = light ? module.DefinizioneDimmerLuce : module.DefinizioneDimmerPompe;
  const TStepUnit unit = FindUnit(module, table, row.Device, kDimmerAddressField);
  if (!unit.Known) return kUnknown;
  // For a light dimmer the address must also be accepted by DimmerLuce, which is asked before any
  // name is fetched.
  if (light && !module.DimmerLuce->SelectIfValidAddress(unit.Address)) return kUnknown;
  const QString name = module.GetDeviceName(unit.Address, 0);
  const QString unitName = light ? module.FormatDimmerLightName(name, row.Device)
                                 : module.FormatDimmerPumpName(name, row.Device);
  // Counts from 1 and pads to two digits: element 2 gives "P03" and name index 3, as index 0 is
  // the unit's own name.
  return unitName + QStringLiteral("  P") +
         QStringLiteral("%1").arg(row.Element + 1, 2, 10, QLatin1Char('0')) +
         QStringLiteral(" - ") + module.GetDeviceName(unit.Address, row.Element + 1);
}

}  // namespace

std::array<QString, 4> SequenceStepTexts(THydroDataModule& module, const TSequenceStep& step) {
  const TStepRow& row = step.Main;
  switch (row.Mode) {
    case sequences::skWait:
      // A wait outside 1 to kLongestStepSeconds leaves the value column empty instead of showing a
      // duration.
      return {Text(module, kKindTexts[0]),
              row.Value >= 1 && row.Value <= sequences::kLongestStepSeconds
                  ? DurationText(row.Value)
                  : QString(),
              QString(), QString()};
    case sequences::skPowerOutput:
      // 0 is off and 1 is on; every other value reads as automatic.
      return {Text(module, kKindTexts[1]),
              Text(module, row.Value == 0   ? kOff
                           : row.Value == 1 ? kOn
                                            : kAutomatic),
              OutletText(module, row), QString()};
    case sequences::skSensorCondition:
      return SensorTexts(module, step);
    case sequences::skDosing:
      return {Text(module, kKindTexts[3]), QString::number(row.Value) + QStringLiteral("ml"),
              PumpText(module, row), QString()};
    case sequences::skDimmerLight:
      return {Text(module, kKindTexts[5]), PowerText(module, row.Value),
              DimmerText(module, row, true), QString()};
    case sequences::skDimmerPump:
      return {Text(module, kKindTexts[7]), PowerText(module, row.Value),
              DimmerText(module, row, false), QString()};
    default:
      return {kUnknown, kUnknown, kUnknown, kUnknown};
  }
}

void TSequenceGridRows::Build(THydroDataModule& module) {
  for (int col = 0; col < kSequenceGridCols; ++col)
    FHeaders[static_cast<std::size_t>(col)] = Text(module, kHeaderTexts[col]);
  FRows.clear();
  TMsBaseData& table = *module.DefinizioneSequenze;
  const int sequence = module.FSequence;
  const int tableRows = table.GetDetectedDimensionX();
  int row = module.FSequenceFirstRow;
  // Relies on the rows of a sequence lying together: the walk ends at the first row of another
  // sequence or at the table's end. A first row of -1 gives no steps.
  while (row >= 0 && row < tableRows &&
         static_cast<int>(table.GetVectorField(row, fSequence)) == sequence) {
    // A step takes extra + 1 rows. With row 10 and one extra row, FirstRow is 10, KindRow is 11
    // and the next step starts at row 12.
    const int extra = module.GetSequenceStepExtraRows(row);
    std::vector<TStepRow> rows;
    // Stops at the table's end, so a step cut off there is decoded from fewer rows. Its KindRow
    // then lies outside the table, and the check below marks it invalid without asking the module.
    for (int at = row; at <= row + extra && at < tableRows; ++at)
      rows.push_back(ReadRow(table, at));
    TSequenceGridRow gridRow;
    gridRow.FirstRow = row;
    gridRow.KindRow = row + extra;
    // A sensor step is as valid as its sensor, not as its time-out row.
    gridRow.Valid = gridRow.KindRow < tableRows && module.IsSequenceStepValid(gridRow.KindRow);
    // The new row is not in FRows yet, hence the + 1: the first step gets "1".
    gridRow.Cells[0] = QString::number(StepCount() + 1);
    // Rows that do not decode still produce a grid row, with the texts of a default TSequenceStep,
    // so step numbers keep matching the table.
    const std::array<QString, 4> texts =
        SequenceStepTexts(module, sequences::DecodeStep(rows).value_or(TSequenceStep{}));
    std::copy(texts.begin(), texts.end(), gridRow.Cells.begin() + 1);
    FRows.push_back(std::move(gridRow));
    row += extra + 1;
  }
}

// Grid row 0 is the header and gives null, as does a row past the last step. The pointer is good
// only until the next Build, which clears FRows.
const TSequenceGridRow* TSequenceGridRows::Row(int gridRow) const {
  if (gridRow < 1 || gridRow > StepCount()) return nullptr;
  return &FRows[static_cast<std::size_t>(gridRow - 1)];
}

}  // namespace reefdesk
