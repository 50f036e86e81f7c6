// The Internet dialog: whether to go through a proxy server, its host and
// port. It reads the values from the PC settings when it is made and stores
// them on OK alone.
#pragma once

#include <QDialog>

#include "caption_table.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKryRegistryData;
class TNumericEdit;

namespace reefdesk {

class TCaptionTexts;

class TFormImpostaInternet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxHostLength = 100;
  static constexpr int kMaxProxyPort = 10000;

  // Made with its texts in the current language and the stored values.
  TFormImpostaInternet(TKryRegistryData& settings, const TCaptionTexts& texts,
                       QWidget* parent = nullptr);

  // The texts of the dialog by object name.
  static const TCaptionTable& Captions();

  QGroupBox* GroupConnessione;
  QCheckBox* CheckProxy;
  QLabel* LabelProxyHost;
  QLineEdit* EditProxyHost;
  QLabel* LabelProxyPort;
  TNumericEdit* EditProxyPort;
  // The passive-mode flag has no use in this program; the box is never shown
  // and only carries the stored value through the dialog unchanged.
  QCheckBox* CheckPasvMode;
  QLabel* LabelPasvDetails;
  QPushButton* ButtonOk;
  QPushButton* ButtonAnnulla;

 private:
  void CheckProxyClick();
  void ButtonOkClick();

  TKryRegistryData& settings_;
};

}  // namespace reefdesk
