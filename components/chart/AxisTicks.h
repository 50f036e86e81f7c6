#pragma once

#include <QString>

#include <vector>

// Labelled ticks of an axis: at round values, at most maxCount of them.
struct AxisTick {
  double value;
  QString text;
};

// Ticks of a value axis, at steps of 1, 2 or 5 times a power of ten.
std::vector<AxisTick> ValueTicks(double minimum, double maximum, int maxCount);

// Ticks of a time axis whose values are days: at whole quarter hours, hours
// or days, labelled "hh:mm" from the fraction of the day alone, so that no
// local time zone or daylight-saving shift can move them.
std::vector<AxisTick> DayTimeTicks(double minimum, double maximum, int maxCount);

// "hh:mm" of the time of day of a value in days.
QString DayTimeText(double days);
