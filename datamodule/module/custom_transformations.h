// The arithmetic of the data module's three custom unit conversions. Raw
// values are the unit's integers; a user value that the curve cannot reach
// gives raw 0 rather than a failure.
#pragma once

namespace reefdesk::conversions {

// Density in kg/m3 of the older density probes: a quadratic of the raw value.
double DensitySemiOldToUser(int raw);
int DensitySemiOldToRaw(double user);

// Salinity in psu.
double PsuToUser(int raw);
int PsuToRaw(double user);

// Redox potential in mV; the raw value is a 16-bit two's-complement number.
double RedoxToUser(int raw);
int RedoxToRaw(double user);

}  // namespace reefdesk::conversions
