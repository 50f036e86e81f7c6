// The main window's PC-side settings and outside links: the COM port and
// Internet dialogs, the background picture, the on-line update message and
// the on-line instructions. Every value lives in the PC settings, which are
// written back when the program ends; every box and dialog goes through the
// user-interface service.
#pragma once

class QFileDialog;
class QLabel;
class QWidget;
class TKryRegistryData;
class TTranslator;

namespace reefdesk {

class TUiService;

class TPcSettings {
 public:
  TPcSettings(TKryRegistryData& settings, TTranslator& translator, TUiService& ui);

  // The COM port dialog. However it is closed, the chosen port goes to
  // "Port" and the detection box to "AutoDetectPort".
  void ActionSettingPortExecute();
  // The Internet dialog; it stores its values on OK alone.
  void ActionSettingInternetExecute();
  // Runs the picture dialog; a chosen file becomes "BackGround" and is shown
  // in ImageBk. A cancelled dialog changes nothing.
  void ActionSettingImageExecute(QFileDialog& OpenPictureDialog, QLabel& ImageBk);
  // Shows the picture named by "BackGround" in ImageBk, stretched. A missing
  // or empty name does nothing; a file that is not a picture shows a message
  // and leaves the old picture.
  void LoadBackgroundImage(QLabel& ImageBk);
  // The on-line update is not offered by this program: an information box
  // says where updates come from.
  void ActionAggiornaOnLineExecute();
  // Opens the on-line instructions in the current interface language.
  void ActionHelpOnlineExecute();

 private:
  TKryRegistryData& settings_;
  TTranslator& translator_;
  TUiService& ui_;
};

}  // namespace reefdesk
