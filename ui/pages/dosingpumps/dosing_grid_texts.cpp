/*
 * Decodes one dosing row into the six texts of its grid line. The repetition word is decoded
 * first, because its kind decides whether the fourth text is week days or a date and whether the
 * fifth holds an interval. Texts that do not apply stay empty.
 */
#include "dosing_grid_texts.h"

#include <QLocale>

#include "caption_texts.h"
#include "repetition_word.h"
#include "time_texts.h"

namespace reefdesk::dosing {

namespace {

using encodings::TRepetitionKind;
using encodings::TRepetitionWord;

constexpr int kKindTexts[] = {443, 444, 445};  // single, repeating, weekly
constexpr int kUnitTexts[] = {253, 252, 251};  // hours, days, months

}  // namespace

std::array<QString, 6> DosingGridTexts(const TTranslator& translator, const TDosingRow& row) {
  const auto word = static_cast<std::uint16_t>(row.Repetition);
  const bool weekly = (word & TRepetitionWord::kWeeklyFlag) != 0;
  const auto repetition =
      TRepetitionWord::Decode(weekly ? word : static_cast<std::uint16_t>(word & kIntervalBits));
  std::array<QString, 6> texts;
  texts[0] = UiText(translator, kKindTexts[static_cast<int>(repetition.Kind)]);
  texts[1] = QString::number(row.Millilitres);
  // The time counts two-second steps: 15300 / 1800 gives 8 hours and 15300 / 30 % 60 gives 30
  // minutes.
  texts[2] = HoursMinutesText(row.Seconds / 1800, row.Seconds / 30 % 60);
  if (repetition.Kind == TRepetitionKind::Weekly) {
    texts[3] = WeekdayMaskText(translator, repetition.WeekDays);
  } else if (const auto date = FromDateTimeSerial(row.Date)) {
    texts[3] = QLocale().toString(date->Date, QLocale::ShortFormat);
  }
  if (repetition.Kind == TRepetitionKind::Repeating) {
    texts[4] = QString::number(repetition.Period.Count) + QLatin1Char(' ') +
               UiText(translator, kUnitTexts[static_cast<int>(repetition.Period.Unit)]);
  }
  // Dilution is in minutes, so 90 becomes 1 hour and 30 minutes, while 0 leaves the column empty.
  if (row.Dilution != 0) texts[5] = HoursMinutesText(row.Dilution / 60, row.Dilution % 60);
  return texts;
}

}  // namespace reefdesk::dosing
