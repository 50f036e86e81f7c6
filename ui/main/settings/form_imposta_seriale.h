// The COM port dialog: automatic port detection, or one of the ports COM1 to
// COM20 by hand. The list and its label show only without detection.
#pragma once

#include <QDialog>

#include "caption_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace reefdesk {

class TCaptionTexts;

class TFormImpostaSeriale : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPortCount = 20;

  // Made with its texts in the current language.
  explicit TFormImpostaSeriale(const TCaptionTexts& texts, QWidget* parent = nullptr);

  // The texts of the dialog by object name.
  static const TCaptionTable& Captions();

  QCheckBox* CheckAutoDetect;
  QLabel* LabelCom;
  QComboBox* ComboPorta;
  QPushButton* ButtonOk;

 private:
  void CheckAutoDetectClick();
};

}  // namespace reefdesk
