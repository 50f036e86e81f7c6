/*
 * Checks the conversion between QDateTime and a serial number that counts days from 30 December
 * 1899, with the time of day as the fraction. The way back gives a date and the milliseconds of
 * that day, or nothing when the serial is outside the supported range or not finite.
 */
#include "date_time_serial.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(DateTimeSerial, DateAndTimeOfASerialWithoutTimeZoneShift) {
  struct Case {
    double serial;
    QDate date;
    qint64 millisecondsOfDay;
  } cases[] = {
      {0.0, QDate(1899, 12, 30), 0},
      {1.75, QDate(1899, 12, 31), 18 * 3'600'000},
      {36526.5, QDate(2000, 1, 1), 12 * 3'600'000},
      // A fraction a hair below a whole day rounds into the next day.
      {36526.9999999999, QDate(2000, 1, 2), 0},
      {-693593.0, QDate(1, 1, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    const auto moment = FromDateTimeSerial(c.serial);
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->Date, c.date);
    EXPECT_EQ(moment->MillisecondsOfDay, c.millisecondsOfDay);
  }
  // The first two lie just past the ends of the range: half a day before 1 January of year 1, and
  // 1 January 10000.
  for (const double outside : {-693593.5, 2958466.0, std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(FromDateTimeSerial(outside).has_value()) << outside;
  }
}

TEST(DateTimeSerial, ASerialReadsBackAsItsDateAndTime) {
  // At this size neighbouring doubles are less than a thousandth of a millisecond apart, so
  // rounding to whole milliseconds brings back the exact 250.
  const QDateTime at(QDate(2026, 12, 17), QTime(21, 5, 30, 250));
  const auto moment = FromDateTimeSerial(ToDateTimeSerial(at));
  ASSERT_TRUE(moment.has_value());
  EXPECT_EQ(moment->Date, at.date());
  EXPECT_EQ(moment->MillisecondsOfDay, at.time().msecsSinceStartOfDay());
}

}  // namespace
