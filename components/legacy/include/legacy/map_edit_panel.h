// The small panel of a 3-D map in which the user sets, adds to or scales the
// selected elements: three mode buttons, a whole number and OK and Cancel.
// It only holds its controls; the map applies what it says.
#pragma once

#include <QFrame>

#include "legacy/map_edits.h"

class QPushButton;
class QRadioButton;
class TNumericEdit;

namespace reefdesk {

class TMapEditPanel : public QFrame {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 142;

  explicit TMapEditPanel(QWidget* parent);

  TMapPanelMode Mode() const;

  QRadioButton* Assoluta = nullptr;
  QRadioButton* Relativa = nullptr;
  QRadioButton* Percentuale = nullptr;
  TNumericEdit* Edit = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonAnnulla = nullptr;
};

}  // namespace reefdesk
