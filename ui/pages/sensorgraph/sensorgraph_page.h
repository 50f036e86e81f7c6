// The graph of the values the sensor units logged.
#pragma once

#include "page.h"

namespace reefdesk {

class TSensorGraphPage : public TPage {
 public:
  explicit TSensorGraphPage(QWidget* parent = nullptr);

  // Empties the graph and lists the sensors of the connected system; the
  // graph comes with the logged-value page.
  void ResetSensorGraph();
};

}  // namespace reefdesk
