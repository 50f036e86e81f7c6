/*
 * Creates one check box for each weekday and translates their states to and from a bit mask. The
 * array index links the parts: it is the box's place, its bit and its caption's offset from
 * Monday's text.
 */
#include "weekday_boxes.h"

#include "time_texts.h"

namespace reefdesk {

namespace {

// Captions are matched to the boxes by these names, so the constructor and AddCaptions must share
// them.
constexpr const char* kBoxNames[] = {"CheckLun", "CheckMar", "CheckMer", "CheckGio",
                                     "CheckVen", "CheckSab", "CheckDom"};

}  // namespace

TWeekdayBoxes::TWeekdayBoxes(QWidget* parent) {
  for (std::size_t day = 0; day < FBoxes.size(); ++day) {
    FBoxes[day] = new QCheckBox(parent);
    FBoxes[day]->setObjectName(QString::fromLatin1(kBoxNames[day]));
    FBoxes[day]->setChecked(true);
  }
}

int TWeekdayBoxes::Mask() const {
  int mask = 0;
  for (std::size_t day = 0; day < FBoxes.size(); ++day)
    if (FBoxes[day]->isChecked()) mask |= 1 << day;
  return mask;
}

// Sets every box, clearing those whose bit is 0: 0x1F checks Monday to Friday and unchecks the
// weekend.
void TWeekdayBoxes::SetMask(int mask) {
  for (std::size_t day = 0; day < FBoxes.size(); ++day)
    FBoxes[day]->setChecked((mask & (1 << day)) != 0);
}

void TWeekdayBoxes::AddCaptions(TCaptionTable& table) {
  for (int day = 0; day < 7; ++day)
    table.push_back(Control(QString::fromLatin1(kBoxNames[day]), kMondayText + day));
}

}  // namespace reefdesk
