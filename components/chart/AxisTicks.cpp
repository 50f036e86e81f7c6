/*
 * Picks a round step from the range and maxCount, then lists the multiples of that step within the
 * range with their labels.
 */
#include "AxisTicks.h"

#include "NumberText.h"

#include <cmath>

namespace {

std::vector<AxisTick> TicksEvery(double step, double minimum, double maximum,
                                 QString (*text)(double)) {
  std::vector<AxisTick> ticks;
  // Values within a millionth of a step of a tick count as on it.
  const double tolerance = step * 1e-6;
  // Multiplying n by the step, rather than adding steps up, keeps rounding errors from growing
  // along the axis.
  for (double n = std::ceil((minimum - tolerance) / step); n * step <= maximum + tolerance; ++n)
    ticks.push_back({n * step, text(n * step)});
  return ticks;
}

QString ValueText(double value) {
  return FloatToText(std::fabs(value) < 1e-12 ? 0 : value, UserDecimalSeparator());
}

}  // namespace

std::vector<AxisTick> ValueTicks(double minimum, double maximum, int maxCount) {
  const double range = maximum - minimum;
  // Written this way round, the test also turns away a NaN range.
  if (!(range > 0) || maxCount < 1) return {};
  // Range 30 with maxCount 10 starts at step 1; factors 1 and 2 give 30 and 15 steps, so 5 is
  // taken with 6.
  double step = std::pow(10, std::floor(std::log10(range / maxCount)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (range / (step * factor) <= maxCount) {
      step *= factor;
      break;
    }
  return TicksEvery(step, minimum, maximum, ValueText);
}

std::vector<AxisTick> DayTimeTicks(double minimum, double maximum, int maxCount) {
  const double range = maximum - minimum;
  if (!(range > 0) || maxCount < 1) return {};
  constexpr double kHour = 1.0 / 24;
  double step = 1;
  for (double hours : {0.25, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0, 12.0, 24.0})
    if (range / (hours * kHour) <= maxCount) {
      step = hours * kHour;
      break;
    }
  return TicksEvery(step, minimum, maximum, DayTimeText);
}

QString DayTimeText(double days) {
  // floor also suits negative days: -0.25 gives 0.75, which is 18:00.
  const double fraction = days - std::floor(days);
  // 23:59:40 rounds to 1440 minutes, which the remainder turns into 00:00.
  auto minutes = static_cast<long long>(std::llround(fraction * 24 * 60)) % (24 * 60);
  return QStringLiteral("%1:%2")
      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
