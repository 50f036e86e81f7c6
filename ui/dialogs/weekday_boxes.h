// The seven weekday boxes of the programme dialogs, CheckLun to CheckDom,
// read and set as a weekday mask (bit 0 Monday .. bit 6 Sunday).
#pragma once

#include <QCheckBox>
#include <array>

#include "caption_table.h"

namespace reefdesk {

class TWeekdayBoxes {
 public:
  // The boxes, children of parent, all checked.
  explicit TWeekdayBoxes(QWidget* parent);

  int Mask() const;
  void SetMask(int mask);
  QCheckBox& Box(int day) const { return *FBoxes.at(static_cast<std::size_t>(day)); }

  // The caption rows of the boxes: texts 122 (Monday) to 128 (Sunday).
  static void AddCaptions(TCaptionTable& table);

 private:
  std::array<QCheckBox*, 7> FBoxes{};
};

}  // namespace reefdesk
