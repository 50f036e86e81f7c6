// What the data module hands back to the controller as it lets go of the
// system: the sensors' last readings and the complex programmes' timers, so
// that the controller carries on where the program left off, and the end of
// the SMS module's status polling.
#include <algorithm>

#include "complex_run_state.h"
#include "data_dictionary.h"
#include "definition_table.h"
#include "hydro_data_module.h"
#include "loaded_table.h"
#include "module_commands.h"
#include "raw_reads.h"

namespace reefdesk {

namespace {

using namespace definition_fields;

constexpr int kNoUnit = 255;
constexpr std::uint8_t kStatusPollingOff = 0;

// Writes value i of the list into element i of the item, as far as both go.
void WriteCounters(TMsBaseData& item, const std::vector<int>& values) {
  for (int i = 0; i < static_cast<int>(values.size()) && IsWritableElement(item, i); ++i) {
    item.SetVectorElement(i, values[static_cast<std::size_t>(i)]);
  }
}

}  // namespace

void THydroDataModule::SaveComplexCounters() {
  if (!IsConnected()) return;
  if (ValoriSensoriLetti->GetDevice() != nullptr && ValoriSensoriLetti->GetDefined() &&
      IsDefinedAndLoaded(*DefinizioneSensori)) {
    const cache::TRawReads rawReadings(*ValoreSensore);
    const cache::TRawReads rawHandedBack(*ValoriSensoriLetti);
    const TDefinitionTable sensors = SensorTable();
    for (int i = 0; i < sensors.Entries(); ++i) {
      const int address = sensors.Address(i);
      if (!IsValidUnitAddress(*IdentificativiSlave, address) ||
          !Sensore->SelectIfValidAddress(address)) {
        continue;
      }
      SelectSensor(i);
      // A unit whose readings were never read says nothing of its probes: its
      // sensor keeps its definition.
      const int readings = LoadedElementCount(*ValoreSensore);
      if (readings == 0) continue;
      if (FSensorProbe >= 0 && FSensorProbe < readings) {
        if (IsWritableElement(*ValoriSensoriLetti, i)) {
          ValoriSensoriLetti->SetVectorElement(i, ValoreSensore->GetVectorElement(FSensorProbe));
        }
      } else {
        DefinizioneSensori->SetVectorField(i, kSensorAddress, kNoUnit);
      }
    }
  }
  if (HasComplexPrograms()) {
    std::vector<int> activations;
    for (const TComplexProgramState& state : FStatusCache.ComplexStates) {
      activations.push_back(cache::ActivationCounter(state, FPollTick));
    }
    WriteCounters(*ContatoriAttivazioneXY, activations);
    std::vector<int> doses;
    for (const TComplexCounter& counter : FStatusCache.ComplexCounters) {
      doses.push_back(cache::DosingCounter(counter, FPollTick));
    }
    WriteCounters(*ContatoriDosaggiXY, doses);
  }
  SetSmsModuleParameter(kStatusPollingOff,
                        static_cast<std::uint8_t>(commands::SmsParameter::StatusPolling));
}

bool THydroDataModule::SetSmsModuleParameter(std::uint8_t value, std::uint8_t parameter) {
  return SendSmsModuleCommand(
             commands::smsSetting(static_cast<commands::SmsParameter>(parameter), value))
      .has_value();
}

}  // namespace reefdesk
