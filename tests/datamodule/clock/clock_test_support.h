// Date-times and the day-number transformation as the clock tests need them.
#pragma once

#include <QDateTime>

#include "datamodel/transformations.h"
#include "date_time_serial.h"

namespace reefdesk::testing {

// The serial of a calendar date and time, read without any zone.
inline TDateTime Serial(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0) {
  return ToDateTimeSerial(
      QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC));
}

// The data dictionary's day numbers: days since 2000-01-01.
class DayNumbers {
 public:
  DayNumbers() {
    Transformation.CoeffA = 1;
    Transformation.CoeffB = 36526;
    Transformation.CoeffC = 0;
    Transformation.CoeffD = 1;
  }
  static int Of(QDate date) { return static_cast<int>(QDate(2000, 1, 1).daysTo(date)); }
  TLinearTransformation Transformation{"TransformationData"};
};

}  // namespace reefdesk::testing
