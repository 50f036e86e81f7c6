#include "date_time_serial.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTimeSerial, DaysSince18991230WithTheTimeAsFraction) {
  struct Case {
    QDateTime at;
    double serial;
  } cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
      {QDateTime(QDate(1899, 12, 31), QTime(18, 0)), 1.75},
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 36526.0},
      {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
      {QDateTime(QDate(2001, 1, 1), QTime(6, 0)), 36892.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.toString(Qt::ISODate).toStdString());
    EXPECT_DOUBLE_EQ(ToDateTimeSerial(c.at), c.serial);
  }
}

}  // namespace
