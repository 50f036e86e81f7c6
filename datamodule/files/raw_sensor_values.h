// A configuration file holds the sensors' values as the units keep them: the
// selected sensor kind's transformation is off while a file is saved or
// loaded.
#pragma once

#include "datamodel/transformation_switch.h"

namespace reefdesk::files {

class TRawSensorValues : public TTransformationSwitch {
 public:
  // Nothing without a transformation.
  explicit TRawSensorValues(TBaseTransformation* transformation)
      : TTransformationSwitch(transformation, false) {}
};

}  // namespace reefdesk::files
