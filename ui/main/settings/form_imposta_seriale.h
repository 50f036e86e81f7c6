// The COM port dialog: automatic port detection, or one of the ports COM1 to
// COM20 by hand. The list and its label show only without detection.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace reefdesk {

class TFormImpostaSeriale : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPortCount = 20;

  explicit TFormImpostaSeriale(QWidget* parent = nullptr);

  QCheckBox* CheckAutoDetect;
  QLabel* LabelCom;
  QComboBox* ComboPorta;
  QPushButton* ButtonOk;

 private:
  void CheckAutoDetectClick();
};

}  // namespace reefdesk
