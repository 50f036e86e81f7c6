/*
 * Converts raw integers to user values and back for density, salinity and redox, and hands the
 * results to the data module's handlers through a reference. Density and salinity are quadratics,
 * so their inverses solve the equation and take the larger root, the one that rises with the user
 * value. Redox only moves the upper half of the 16-bit range below zero. A forward formula and its
 * inverse have to change together, or a value sent to the unit no longer reads back as entered.
 */
#include "custom_transformations.h"

#include <cmath>

#include "datamodel/transformations.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace conversions {

namespace {

constexpr double kDensityA = 1.214779661e-7;
constexpr double kDensityB = 0.004477994965;
constexpr double kDensityC = 998.837046;

// Multiplying the equation of PsuToUser by 50 gives 3x² + 103100x = 18050000 × user. The 12 is the
// discriminant's 4 × 3, and the 6 in PsuToRaw is 2 × 3.
constexpr double kPsuLinear = 103100;  // 2062 x 50
constexpr double kPsuQuadratic = 12 * 18050000.0;

// Where the inverse of a curve has no real root (or the user value is not a
// number) the unit gets 0.
bool Reachable(double discriminant) { return discriminant >= 0; }

}  // namespace

// Raw 5000 gives about 3.037 + 22.390 + 998.837 = 1024.264.
double DensitySemiOldToUser(int raw) {
  const double x = raw;
  return kDensityA * x * x + kDensityB * x + kDensityC;
}

int DensitySemiOldToRaw(double user) {
  const double discriminant = kDensityB * kDensityB - 4 * kDensityA * (kDensityC - user);
  if (!Reachable(discriminant)) return 0;
  return TruncateTowardZero((std::sqrt(discriminant) - kDensityB) / (2 * kDensityA));
}

double PsuToUser(int raw) {
  const double x = raw;
  return (3 * x * x * 0.02 + 2062 * x) / 361000;
}

int PsuToRaw(double user) {
  const double discriminant = kPsuLinear * kPsuLinear + kPsuQuadratic * user;
  if (!Reachable(discriminant)) return 0;
  return TruncateTowardZero((std::sqrt(discriminant) - kPsuLinear) / 6);
}

// Raw 65000 becomes -536, and RedoxToRaw adds 65536 to get 65000 again; 32767 is the highest raw
// value that stays positive.
double RedoxToUser(int raw) { return raw > 32767 ? raw - 65536 : raw; }

int RedoxToRaw(double user) {
  return user >= 0 ? TruncateTowardZero(user) : TruncateTowardZero(user + 65536);
}

}  // namespace conversions

// The transformation argument goes unused in all six handlers, because the result depends on the
// value alone.
void THydroDataModule::TransformationDensitySemiOldConvertToUser(TCustomTransformation&,
                                                                 int ecuValue,
                                                                 double& convertedValue) {
  convertedValue = conversions::DensitySemiOldToUser(ecuValue);
}

void THydroDataModule::TransformationDensitySemiOldConvertToEcu(TCustomTransformation&,
                                                                double userValue,
                                                                int& convertedValue) {
  convertedValue = conversions::DensitySemiOldToRaw(userValue);
}

void THydroDataModule::TransformationPsuConvertToUser(TCustomTransformation&, int ecuValue,
                                                      double& convertedValue) {
  convertedValue = conversions::PsuToUser(ecuValue);
}

void THydroDataModule::TransformationPsuConvertToEcu(TCustomTransformation&, double userValue,
                                                     int& convertedValue) {
  convertedValue = conversions::PsuToRaw(userValue);
}

void THydroDataModule::TransformationRedoxConvertToUser(TCustomTransformation&, int ecuValue,
                                                        double& convertedValue) {
  convertedValue = conversions::RedoxToUser(ecuValue);
}

void THydroDataModule::TransformationRedoxConvertToEcu(TCustomTransformation&, double userValue,
                                                       int& convertedValue) {
  convertedValue = conversions::RedoxToRaw(userValue);
}

}  // namespace reefdesk
