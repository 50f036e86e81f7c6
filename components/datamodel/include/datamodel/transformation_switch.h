// Switches a conversion's Enabled for a scope, so that an item bound to it
// gives and takes raw device values; what it found is put back on every way
// out. A missing conversion is no conversion to switch.
#pragma once

#include "datamodel/transformations.h"

namespace reefdesk {

class TTransformationSwitch {
 public:
  TTransformationSwitch(TBaseTransformation* conversion, bool enabled)
      : FConversion(conversion), FWasEnabled(conversion && conversion->Enabled) {
    if (FConversion) FConversion->Enabled = enabled;
  }
  ~TTransformationSwitch() {
    if (FConversion) FConversion->Enabled = FWasEnabled;
  }
  TTransformationSwitch(const TTransformationSwitch&) = delete;
  TTransformationSwitch& operator=(const TTransformationSwitch&) = delete;

 private:
  TBaseTransformation* FConversion;
  bool FWasEnabled;
};

}  // namespace reefdesk
