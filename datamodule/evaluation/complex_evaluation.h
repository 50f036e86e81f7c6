// The program's run of the controller's complex programmes while it polls:
// a programme is active while all of its conditions hold; then it asks its
// outputs with the priority its conditions earned, gives its doses at their
// interval, asks its dimmable lights and pumps for levels and raises its
// alarms. The evaluation keeps every programme's run state in the status
// cache, latches a programme that ran past its time limit and leaves the
// programmes the user locked alone. It reads and writes nothing on the bus:
// the doses come back for the data module to send.
#pragma once

#include <optional>
#include <vector>

#include "complex_condition.h"
#include "complex_inputs.h"
#include "status_cache.h"

namespace reefdesk::evaluation {

// A row of DimmerXYTastiFunzione acts for a complex programme with this kind,
// on the unit model whose low byte it names.
inline constexpr int kComplexProgramRowKind = 1;
inline constexpr int kDimmerLightRowModel = 5;  // dimmable lights, model 261
inline constexpr int kDimmerPumpRowModel = 7;   // dimmable pumps, model 263

// The mode of a level a complex programme asks of a dimmer (bits 8-15 of the
// level word); a level already asked in this mode or a higher one stays.
inline constexpr int kComplexProgramLevelMode = 20;

class TComplexProgramEvaluator {
 public:
  // Both must outlive the evaluator.
  TComplexProgramEvaluator(TStatusCache& cache, const TComplexProgramInputs& inputs);

  // Evaluates every programme in order: clears the alarms, then for each
  // programme in use that is not latched, locked or outside its validity
  // window sets its run state from its conditions and, while it is active,
  // its requests in the power units' ProgramStates, its levels in the
  // dimmers' programme levels and its alarms in ComplexAlarms. A row that
  // names a unit, output, pump or channel the cache lacks asks nothing.
  TComplexOutcome EvaluatePrograms();

  // Condition row `row` of the condition table for `program`: whether it
  // holds now; a condition that holds raises priority to its own (20 for a
  // time condition, else its sensor kind's). False for a row outside the
  // table, a time condition up to firmware 7.00, a sensor entry that does not
  // exist or has no valid reading, and a reference curve with no value.
  bool EvaluateCondition(int row, int& priority, int program);

 private:
  TComplexProgramState& State(int program);
  bool IsInsideValidityWindow(int program) const;
  bool EvaluateTimeCondition(int row);
  bool EvaluateSensorCondition(int row, int& priority, int program);
  void AskOutputs(int program, int priority, const std::vector<int>& rows);
  void GiveDoses(int program, const std::vector<int>& rows);
  void AskDimmerPumps(const std::vector<int>& rows);
  void AskDimmerLights(const std::vector<int>& rows);
  int Programs() const;

  TStatusCache& FCache;
  const TComplexProgramInputs& FInputs;
  std::optional<TControllerMoment> FMoment;
  TComplexOutcome FOutcome;
};

}  // namespace reefdesk::evaluation
