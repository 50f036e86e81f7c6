// Conversions between a raw device value and the value shown to the user.
#pragma once

#include <functional>
#include <string>

#include "components/component.h"

namespace reefdesk {

// Result codes of Transform and AntiTransform.
inline constexpr int trOk = 0;
inline constexpr int trZeroDenominator = 1;
inline constexpr int trNoHandler = 2;

class TBaseTransformation : public TComponent {
 public:
  using TComponent::TComponent;

  // While disabled both directions pass the value through unchanged.
  bool Enabled = true;

  // Device value to user value; the out value is written only on success.
  virtual int Transform(double deviceValue, double& userValue) = 0;
  // User value to device value (the caller truncates it to an integer).
  virtual int AntiTransform(double userValue, double& deviceValue) = 0;
};

// user = (A d + B) / (C d + D), and its exact inverse.
class TLinearTransformation : public TBaseTransformation {
 public:
  using TBaseTransformation::TBaseTransformation;

  double CoeffA = 1;
  double CoeffB = 0;
  double CoeffC = 0;
  double CoeffD = 1;

  int Transform(double deviceValue, double& userValue) override;
  int AntiTransform(double userValue, double& deviceValue) override;
};

// A conversion done by the owner's handlers.
class TCustomTransformation : public TBaseTransformation {
 public:
  using TBaseTransformation::TBaseTransformation;

  // (Sender, UserValue, var ConvertedValue): fired by AntiTransform.
  std::function<void(TCustomTransformation&, double, int&)> OnConvertToEcu;
  // (Sender, EcuValue, var ConvertedValue): fired by Transform.
  std::function<void(TCustomTransformation&, int, double&)> OnConvertToUser;

  // The handler gets the device value truncated toward zero and the caller's
  // preset out value.
  int Transform(double deviceValue, double& userValue) override;
  // The handler gets the user value and the caller's out value truncated
  // toward zero; the out value becomes what the handler leaves.
  int AntiTransform(double userValue, double& deviceValue) override;
};

// The integer a conversion handler sees: truncated toward zero, low 32 bits
// kept; a value with no integer part to speak of (NaN, infinities) becomes 0.
int TruncateTowardZero(double value);

// Parses a decimal number written with either separator: the first "." and
// the first "," become the locale's decimal separator before parsing. On
// failure value is left unchanged.
bool TryStrToFloatAnySeparator(const std::string& text, double& value);

}  // namespace reefdesk
