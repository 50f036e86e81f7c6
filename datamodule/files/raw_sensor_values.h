// A configuration file holds the sensors' values as the units keep them: the
// selected sensor kind's transformation is off while a file is saved or
// loaded.
#pragma once

#include "datamodel/transformations.h"

namespace reefdesk::files {

class TRawSensorValues {
 public:
  // Nothing without a transformation.
  explicit TRawSensorValues(TBaseTransformation* transformation) : FTransformation(transformation) {
    if (FTransformation) FTransformation->Enabled = false;
  }
  ~TRawSensorValues() {
    if (FTransformation) FTransformation->Enabled = true;
  }
  TRawSensorValues(const TRawSensorValues&) = delete;
  TRawSensorValues& operator=(const TRawSensorValues&) = delete;

 private:
  TBaseTransformation* const FTransformation;
};

}  // namespace reefdesk::files
