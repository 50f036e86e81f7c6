/*
 * Turns one flag kind into the text of its hint. Build dispatches on the kind: some kinds give a
 * fixed text, the others walk the lists of the status cache, match stored states against a code or
 * limit and append a name for each match, in cache order. Apart from the unit faults, the listing
 * kinds write their heading before they search, so they return the heading alone when nothing
 * matches. The builder holds only references and lives for one AlarmText call, so no result is
 * carried over between calls.
 */
#include "alarm_text.h"

#include "complex_run_state.h"
#include "output_state.h"

namespace reefdesk::alarms {

namespace {

enum TText : int {
  txAgenda = 346,
  txAlarmType2 = 347,
  txSensorsInAlarm = 348,
  txNoAnswer = 349,
  txPowerUnitFault = 350,
  txPowerUnitState126 = 351,
  txManualOutputs = 352,
  txProgramsLocked = 353,
  txPumpFlag = 454,
  txEthernetModule = 510,
  txPumpFault = 579,
  txSmsModule = 595,
  txComplexAlarm = 636,
  txComplexProgram = 661,
  txComplexAlarms = 982,
  txDimmerLightManual = 1077,
  txDimmerPumpManual = 1078,
};

// Marks an entry of the complex programme times that holds no programme; LockedPrograms leaves
// such entries out of its numbering.
constexpr int kFreeComplexProgram = 0xFFFF;

// The break comes before each name, not after it, so lines can be appended straight to a heading
// and the text ends without an empty line.
const QString kLineStart = QStringLiteral("\n  ");

// The size as an int, because the loop indexes go on to the name lookups, which take int.
template <typename T>
int Size(const std::vector<T>& list) {
  return static_cast<int>(list.size());
}

// No bounds check: the index must lie between 0 and Size(list) - 1, which the callers ensure by
// their loop limits.
template <typename T>
const T& At(const std::vector<T>& list, int index) {
  return list[static_cast<std::size_t>(index)];
}

// The first element of a unit's list, when it has one.
std::optional<int> First(const std::vector<int>& states) {
  if (states.empty()) return std::nullopt;
  return states.front();
}

// A unit without polled states gives nullopt, which compares unequal to any code, so the callers
// need no separate test for an empty list.
std::optional<int> FirstOutputCode(const TPowerUnitStatus& unit) {
  const std::optional<int> first = First(unit.PolledStates);
  if (!first) return std::nullopt;
  return encodings::OutputStateCode(*first);
}

class TAlarmTextBuilder {
 public:
  TAlarmTextBuilder(const TAlarmInputs& inputs, const TAlarmWording& wording, TAlarmNames& names)
      : FInputs(inputs), FCache(inputs.Cache), FWording(wording), FNames(names) {}

  QString Build(int kind) {
    switch (kind) {
      case afAgenda:
      case afAgendaOther:
        return FWording.Text(txAgenda);
      case afSensorAlarmType2:
      case afComplexAlarmValue2:
        return FWording.Text(txAlarmType2);
      case afDimmerLightManual:
        return FWording.Text(txDimmerLightManual);
      case afDimmerPumpManual:
        return FWording.Text(txDimmerPumpManual);
      case afSensorAlarm:
        return SensorsInAlarm();
      case afNoAnswer:
        return UnitsNotAnswering();
      case afUnitFault:
        return UnitFaults();
      case afManualOutput:
        return ManualOutputs();
      case afPowerUnitState126:
        return PowerUnitsWithCode(txPowerUnitState126, kPowerUnitState126);
      case afProgramLocked:
        return LockedPrograms();
      case afPumpFlag:
        return FlaggedPumps();
      case afComplexAlarm:
        return ComplexAlarms();
      default:
        return {};
    }
  }

 private:
  // The sensor list is gathered anew for each call while the status list dates from the building
  // of the cache, so their lengths are not assumed equal. A status entry beyond the sensor list
  // counts as off the bus.
  bool SensorOnBus(int entry) const {
    return static_cast<std::size_t>(entry) < FInputs.Sensors.size() &&
           FInputs.Sensors[static_cast<std::size_t>(entry)].OnBus;
  }

  QString SensorsInAlarm() {
    QString text = FWording.Text(txSensorsInAlarm);
    for (int i = 0; i < Size(FCache.SensorStatus); ++i) {
      if (SensorOnBus(i) && At(FCache.SensorStatus, i).Alarm != 0)
        text += kLineStart + FNames.Sensor(i);
    }
    return text;
  }

  // Each sort of unit shows a missing answer in its own way: power units by the code of their
  // first output, sensors by a value below the lowest valid one, pumps and dimmers by
  // kEntryNotRead in their first element. Looking at the first element only gives at most one line
  // per unit, and a unit with an empty list is passed over.
  QString UnitsNotAnswering() {
    QString text = FWording.Text(txNoAnswer);
    for (int i = 0; i < Size(FCache.PowerUnitStatus); ++i) {
      if (FirstOutputCode(At(FCache.PowerUnitStatus, i)) == encodings::kStateNotRead)
        text += kLineStart + FNames.PowerUnit(i);
    }
    for (int i = 0; i < Size(FCache.SensorStatus); ++i) {
      if (SensorOnBus(i) && At(FCache.SensorStatus, i).Value < kLowestValidSensorValue)
        text += kLineStart + FNames.Sensor(i);
    }
    for (int i = 0; i < Size(FCache.PumpUnitStatus); ++i) {
      if (First(At(FCache.PumpUnitStatus, i).States) == kEntryNotRead)
        text += kLineStart + FNames.PumpUnit(i);
    }
    for (int i = 0; i < Size(FCache.DimmerLightStatus); ++i) {
      if (First(At(FCache.DimmerLightStatus, i).ChannelFlags) == kEntryNotRead)
        text += kLineStart + FNames.DimmerLight(i);
    }
    for (int i = 0; i < Size(FCache.DimmerPumpStatus); ++i) {
      if (First(At(FCache.DimmerPumpStatus, i).States) == kEntryNotRead)
        text += kLineStart + FNames.DimmerPump(i);
    }
    // The two modules have no status list, so their lines come from flags and use a numbered text
    // where the others use a device name.
    if (FInputs.EthernetModuleOffline) text += kLineStart + FWording.Text(txEthernetModule);
    if (FInputs.SmsModuleOffline) text += kLineStart + FWording.Text(txSmsModule);
    return text;
  }

  // The power units whose first output reports the code; empty when none.
  QString PowerUnitLines(int code) {
    QString lines;
    for (int i = 0; i < Size(FCache.PowerUnitStatus); ++i) {
      if (FirstOutputCode(At(FCache.PowerUnitStatus, i)) == code)
        lines += kLineStart + FNames.PowerUnit(i);
    }
    return lines;
  }

  QString PowerUnitsWithCode(int heading, int code) {
    return FWording.Text(heading) + PowerUnitLines(code);
  }

  // The power units that report a fault, then the pumps that do, with a
  // blank line between; a part without lines is left out.
  QString UnitFaults() {
    const QString units = PowerUnitLines(kPowerUnitFault);
    QString pumps;
    for (int i = 0; i < Size(FCache.PumpUnitStatus); ++i) {
      const std::vector<int>& states = At(FCache.PumpUnitStatus, i).States;
      for (int k = 0; k < Size(states); ++k) {
        // The mask cuts the code out of the stored state before the comparison. Every pump of the
        // unit is tested, so one unit can add several lines, whereas a power unit is judged by its
        // first output.
        if ((At(states, k) & kPumpCodeMask) == kPumpFault) pumps += kLineStart + FNames.Pump(i, k);
      }
    }
    // Here the heading depends on the lines, so that a fault of one sort does not bring up the
    // other sort's heading.
    const QString partA = units.isEmpty() ? QString() : FWording.Text(txPowerUnitFault) + units;
    const QString partB = pumps.isEmpty() ? QString() : FWording.Text(txPumpFault) + pumps;
    if (!partA.isEmpty() && !partB.isEmpty()) return partA + QStringLiteral("\n\n") + partB;
    // At most one part has text here, so the sum is that part, or an empty string when nothing
    // reports a fault.
    return partA + partB;
  }

  QString ManualOutputs() {
    QString text = FWording.Text(txManualOutputs);
    for (int i = 0; i < Size(FCache.PowerUnitStatus); ++i) {
      const std::vector<int>& states = At(FCache.PowerUnitStatus, i).PolledStates;
      // The smaller limit holds: with MaxOutputs 6 and 8 polled states only outputs 0 to 5 are
      // looked at, and with 4 states the loop stops before it would read past the list.
      const int outputs = std::min(FCache.MaxOutputs, Size(states));
      for (int j = 0; j < outputs; ++j) {
        if (encodings::OutputStateCode(At(states, j)) == encodings::kStateManual)
          text += kLineStart + FNames.PowerUnitOutput(i, j);
      }
    }
    return text;
  }

  QString LockedPrograms() {
    QString text = FWording.Text(txProgramsLocked);
    for (int i = 0; i < Size(FCache.SensorStatus); ++i) {
      if (SensorOnBus(i) && HasLockedSensorProgram(FInputs, i))
        text += kLineStart + FNames.Sensor(i);
    }
    if (!FInputs.HasComplexPrograms) return text;
    int inUse = 0;
    for (std::size_t i = 0; i < FInputs.ComplexProgramTimes.size(); ++i) {
      // The number shown counts the entries in use, not the table position: with times 300, 0xFFFF
      // and 120, the third entry appears as programme 2.
      if (FInputs.ComplexProgramTimes[i] == kFreeComplexProgram) continue;
      ++inUse;
      // An entry without a state is skipped only after it was counted, so that the numbering
      // follows the times table alone.
      if (i >= FCache.ComplexStates.size()) continue;
      const std::uint8_t state = FCache.ComplexStates[i].State;
      // Reads the stored state without checking the time limit: a programme that has run too long
      // appears here only once IsComplexProgramLocked has latched it.
      if (state == crsLatched || state == crsLocked) {
        text += kLineStart + FWording.Text(txComplexProgram) + QLatin1Char(' ') +
                QString::number(inUse);
      }
    }
    return text;
  }

  QString FlaggedPumps() {
    QString text = FWording.Text(txPumpFlag);
    for (int i = 0; i < Size(FCache.PumpUnitStatus); ++i) {
      const std::vector<int>& states = At(FCache.PumpUnitStatus, i).States;
      for (int k = 0; k < Size(states); ++k) {
        // A pump not read (-1) has the bit set too.
        if ((At(states, k) & kPumpFlagBit) != 0) text += kLineStart + FNames.Pump(i, k);
      }
    }
    return text;
  }

  QString ComplexAlarms() {
    QString text = FWording.Text(txComplexAlarms);
    int active = 0;
    for (const TComplexAlarm& alarm : FCache.ComplexAlarms) {
      // A Program of -1 marks a row without an alarm. The number shown is the place among the
      // active rows, not the programme: rows -1, 4 and 7 give alarms 1 and 2.
      if (alarm.Program == -1) continue;
      ++active;
      text += kLineStart + FWording.Composed(txComplexAlarm, QString::number(active));
    }
    return text;
  }

  const TAlarmInputs& FInputs;
  const TStatusCache& FCache;
  const TAlarmWording& FWording;
  TAlarmNames& FNames;
};

}  // namespace

QString AlarmText(int kind, const TAlarmInputs& inputs, const TAlarmWording& wording,
                  TAlarmNames& names) {
  return TAlarmTextBuilder(inputs, wording, names).Build(kind);
}

}  // namespace reefdesk::alarms
