/*
 * Converts between the value a device holds and the value a user sees, by a quotient of two linear
 * terms or by handlers supplied from outside. A disabled transformation passes the value through
 * unchanged. Callers must check the returned code, as a failing conversion leaves the output as it
 * was.
 */
#include "datamodel/transformations.h"

#include <cmath>
#include <cstdint>

namespace reefdesk {

int TruncateTowardZero(double value) {
  // The bound lies just under 2^63, so the cast below cannot overflow.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
  const auto whole = static_cast<std::int64_t>(std::trunc(value));
  // Keeps the low 32 bits: 4294967295 becomes -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}

int TLinearTransformation::Transform(double deviceValue, double& userValue) {
  if (!Enabled) {
    userValue = deviceValue;
    return trOk;
  }
  const double denominator = CoeffC * deviceValue + CoeffD;
  if (denominator == 0) return trZeroDenominator;
  userValue = (CoeffA * deviceValue + CoeffB) / denominator;
  return trOk;
}

int TLinearTransformation::AntiTransform(double userValue, double& deviceValue) {
  if (!Enabled) {
    deviceValue = userValue;
    return trOk;
  }
  // Solves Transform's formula for the device value. With A=2, B=10, C=0, D=1, device 5 gives user
  // 20, and back (10 - 20) / -2 = 5.
  const double denominator = CoeffC * userValue - CoeffA;
  if (denominator == 0) return trZeroDenominator;
  deviceValue = (CoeffB - CoeffD * userValue) / denominator;
  return trOk;
}

int TCustomTransformation::Transform(double deviceValue, double& userValue) {
  if (!Enabled) {
    userValue = deviceValue;
    return trOk;
  }
  if (!OnConvertToUser) return trNoHandler;
  OnConvertToUser(*this, TruncateTowardZero(deviceValue), userValue);
  return trOk;
}

int TCustomTransformation::AntiTransform(double userValue, double& deviceValue) {
  if (!Enabled) {
    deviceValue = userValue;
    return trOk;
  }
  if (!OnConvertToEcu) return trNoHandler;
  // The caller's deviceValue is the handler's starting value, so it must be initialised before the
  // call.
  int converted = TruncateTowardZero(deviceValue);
  OnConvertToEcu(*this, userValue, converted);
  deviceValue = converted;
  return trOk;
}

}  // namespace reefdesk
