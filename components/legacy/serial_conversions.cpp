// Conversions between the device's raw value and the user value: mask and
// sign, formula, exact table, interpolated table or the owner's handlers,
// rounding to the precision, limits, and the merge under a partial mask.
#include <cmath>
#include <cstdint>
#include <limits>

#include "datamodel/transformations.h"
#include "legacy/kry_number.h"
#include "legacy/kry_serial_data.h"

namespace reefdesk {

namespace {

// A double becomes a raw value only when it is a number within 32 bits.
std::optional<int> CheckedInt(double value) {
  // The cast below is undefined for NaN, infinities and values beyond int, so they are turned away
  // first.
  if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> RoundHalfAwayFromZero(double value) {
  // Adding the half before cutting the fraction gives 2.5 -> 3, 2.4 -> 2 and -2.5 -> -3.
  return CheckedInt(std::trunc(value < 0 ? value - 0.5 : value + 0.5));
}

int SignExtend(int raw, int dataLength) {
  // Length 2 reads 0xFFFE as -2; any other length is taken as one byte, where 0xFE is -2.
  return dataLength == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int8_t>(raw);
}

double RoundToPrecision(double value, double precision) {
  // Precision 0 means no rounding, and also keeps the divisions below from dividing by zero.
  if (precision == 0) return value;
  const double lo = std::floor(value / precision) * precision;
  const double hi = std::ceil(value / precision) * precision;
  // A tie goes to the upper multiple, unlike in RoundHalfAwayFromZero: with precision 1, 2.5 gives
  // 3 but -2.5 gives -2.
  return value - lo >= hi - value ? hi : lo;
}

// The segment of an interpolation over `along`: the first i >= 1 whose entry
// reaches t in the direction the column runs, else the last.
std::size_t SegmentEnd(const std::vector<double>& along, double t) {
  // The direction is read from the two end rows alone, so the column has to run one way
  // throughout.
  const bool rising = along.back() > along.front();
  for (std::size_t i = 1; i < along.size(); ++i)
    if (rising ? along[i] >= t : along[i] <= t) return i;
  return along.size() - 1;
}

// Interpolates `to` at t over the column `along` (two rows at least). A
// segment with equal ends has no slope: none.
std::optional<double> Interpolate(const std::vector<double>& along, const std::vector<double>& to,
                                  double t) {
  // Beyond the ends the outer segments are extended, not clamped. With along 0, 10, 20 and to 0,
  // 100, 300, t = 15 gives 300 - 200 * 5 / 10 = 200, and t = 25 gives 300 - 200 * -5 / 10 = 400.
  const std::size_t i = SegmentEnd(along, t);
  const double span = along[i] - along[i - 1];
  if (span == 0) return std::nullopt;
  return to[i] - (to[i] - to[i - 1]) * (along[i] - t) / span;
}

// The ecu and user columns of a conversion table.
struct TColumns {
  std::vector<double> Ecu;
  std::vector<double> User;
};

// Keeps the rows in table order without sorting, so the order of the table decides the segments
// that Interpolate sees.
TColumns Columns(const std::vector<TKrySerialData::TConversionRow>& table) {
  TColumns columns;
  for (const TKrySerialData::TConversionRow& row : table) {
    columns.Ecu.push_back(row.Ecu);
    columns.User.push_back(row.User);
  }
  return columns;
}

}  // namespace

void TKrySerialData::GetCoefficients(double& a, double& b, double& c, double& d) {
  double* const targets[4] = {&a, &b, &c, &d};
  const double own[4] = {CoeffA, CoeffB, CoeffC, CoeffD};
  for (int which = 0; which < 4; ++which) {
    double value = own[which];
    // A linked number replaces the object's own coefficient. Its transformation counts only when
    // it reports trOk; otherwise the number's plain value stands.
    if (TKryNumber* number = FExtCoeff[which]) {
      value = number->GetValue();
      if (TBaseTransformation* transformation = FTransformation[which]) {
        double transformed = 0;
        if (transformation->Transform(value, transformed) == trOk) value = transformed;
      }
    }
    *targets[which] = value;
  }
}

double TKrySerialData::ConvertToUser(int raw) { return ConvertRawToUser(raw, std::nullopt); }

double TKrySerialData::ConvertToUserIndex(int raw, int index) {
  return ConvertRawToUser(raw, index);
}

double TKrySerialData::ConvertRawToUser(int raw, const std::optional<int>& index) {
  // The mask comes before the sign: 0x1FE under mask 0xFF is 0xFE, which a signed one-byte value
  // reads as -2.
  raw &= FDataMask;
  if (FSigned) raw = SignExtend(raw, FDataLength);
  double user = raw;
  switch (Transformation) {
    case ttNone:
      break;
    case ttFormula:
    case ttNonLinearTabled: {
      // Interpolate needs two rows to form a segment; with fewer, it would index outside the
      // columns.
      if (Transformation == ttNonLinearTabled && FTable.size() < 2) return kConversionNoMatch;
      double a, b, c, d;
      GetCoefficients(a, b, c, d);
      const double denominator = c * raw + d;
      // Error codes return at once, past RoundToPrecision, so that the precision cannot alter
      // them.
      if (denominator == 0) return kConversionZeroDenominator;
      user = (a * raw + b) / denominator;
      if (Transformation == ttNonLinearTabled) {
        const TColumns columns = Columns(FTable);
        // The formula result, not the raw value, is looked up in the ecu column; ConvertUserToEcu
        // undoes the two steps in the opposite order.
        const std::optional<double> interpolated = Interpolate(columns.Ecu, columns.User, user);
        if (!interpolated) return kConversionZeroDenominator;
        user = *interpolated;
      }
      break;
    }
    case ttTabled: {
      const TConversionRow* match = nullptr;
      // The loop runs to the end, so among rows with equal Ecu the last one wins: rows (1, 10) and
      // (1, 20) turn raw 1 into 20.
      for (const TConversionRow& row : FTable)
        if (row.Ecu == raw) match = &row;
      if (match == nullptr) return kConversionNoMatch;
      user = match->User;
      break;
    }
    case ttCustom:
      user = index ? DoConvertToUserIndex(raw, *index) : DoConvertToUser(raw);
      break;
  }
  return RoundToPrecision(user, FPrecision);
}

// An error code comes back in the same int as a raw value; callers that must tell them apart use
// TryConvertToEcu.
int TKrySerialData::ConvertToEcu(double user, int* current) {
  const TEcuConversion result = TryConvertToEcu(user, current);
  return result ? result.Raw : result.Error;
}

int TKrySerialData::ConvertToEcuIndex(double user, int index, int* current) {
  const TEcuConversion result = TryConvertToEcuIndex(user, index, current);
  return result ? result.Raw : result.Error;
}

TEcuConversion TKrySerialData::TryConvertToEcu(double user, int* current) {
  return ConvertUserToEcu(user, std::nullopt, current);
}

TEcuConversion TKrySerialData::TryConvertToEcuIndex(double user, int index, int* current) {
  return ConvertUserToEcu(user, index, current);
}

TEcuConversion TKrySerialData::ConvertUserToEcu(double user, const std::optional<int>& index,
                                                int* current) {
  constexpr TEcuConversion noMatch{0, kConversionNoMatch};
  constexpr TEcuConversion zeroDenominator{0, kConversionZeroDenominator};
  // Both limits at 0 mean no limits. The negated comparison also catches NaN, which becomes the
  // minimum: with limits 5 to 100, 120 gives 100 and NaN gives 5.
  if (!DisableLimits && (FValueMin != 0 || FValueMax != 0)) {
    if (user > FValueMax)
      user = FValueMax;
    else if (!(user >= FValueMin))
      user = FValueMin;
  }
  std::optional<int> raw;
  switch (Transformation) {
    case ttNone:
      // Cuts the fraction where the formula and table cases round: 2.9 becomes 2.
      raw = CheckedInt(std::trunc(user));
      break;
    case ttFormula:
    case ttNonLinearTabled: {
      double ecu = user;
      if (Transformation == ttNonLinearTabled) {
        if (FTable.size() < 2) return noMatch;
        const TColumns columns = Columns(FTable);
        const std::optional<double> interpolated = Interpolate(columns.User, columns.Ecu, user);
        if (!interpolated) return zeroDenominator;
        ecu = *interpolated;
      }
      double a, b, c, d;
      GetCoefficients(a, b, c, d);
      // Solves user = (a * raw + b) / (c * raw + d) for raw. With a = 2, b = 10, c = 0, d = 4, raw
      // 15 gives user 10, and back: (10 - 10 * 4) / (10 * 0 - 2) = 15.
      const double denominator = ecu * c - a;
      if (denominator == 0) return zeroDenominator;
      raw = RoundHalfAwayFromZero((b - ecu * d) / denominator);
      break;
    }
    case ttTabled:
      for (const TConversionRow& row : FTable) {
        // The match is exact, and the first row with this User wins, whereas ConvertRawToUser
        // takes the last row of an Ecu.
        if (row.User == user) {
          raw = RoundHalfAwayFromZero(row.Ecu);
          break;
        }
      }
      break;
    case ttCustom:
      raw = index ? DoConvertToEcuIndex(user, current != nullptr ? *current : 0, *index)
                  : DoConvertToEcu(user);
      break;
  }
  // Empty stands for a user value absent from the table as well as for a result that is no number
  // or exceeds 32 bits.
  if (!raw) return noMatch;
  return {MergeUnderMask(*raw, current), 0};
}

int TKrySerialData::MergeUnderMask(int raw, int* current) {
  // Without a current value or a partial mask there is nothing to merge, and raw goes back
  // unmasked.
  if (current == nullptr || !PartialMask()) return raw;
  Notify = false;
  const bool refreshed = Refresh();
  Notify = true;
  if (!refreshed) return raw & FDataMask;
  // Read after Refresh, so that a value it updates is the one merged. With mask 0x0F, current 0xA5
  // and raw 0x3C this gives 0xA0 | 0x0C = 0xAC.
  return (*current & ~FDataMask) | (raw & FDataMask);
}

}  // namespace reefdesk
