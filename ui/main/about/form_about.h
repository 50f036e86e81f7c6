// The About box: the program's name and logo, the program's version, the
// bus library's version and the links to the maker's web site and mail box.
// The bus library is loaded to ask its version only when the connection has
// not loaded it, and then unloaded again, so a live connection is left as it
// is.
#pragma once

#include <QDialog>

#include "caption_table.h"
#include "program_file_version.h"

class QLabel;
class QPushButton;

namespace reefdesk {

class TCaptionTexts;
class TKryMsConnection;
class TLinkLabel;

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  // What the version labels show when a version cannot be read.
  static constexpr const char* kNotAvailable = "non disp.";

  TFormAbout(TKryMsConnection& connection, const TCaptionTexts& texts,
             TProgramFileVersion version = BuildFileVersion(), QWidget* parent = nullptr);

  // The texts of the box by object name.
  static const TCaptionTable& Captions();

  QLabel* ImageAbout;
  QLabel* LabelApp;
  QLabel* LabelVersione;
  QLabel* LabVer;
  QLabel* LabelVersioneMS;
  QLabel* LabVerDll;
  TLinkLabel* LabelLink;
  TLinkLabel* LabelMail;
  QPushButton* ButtonOk;

 private:
  void ShowProgramVersion(TProgramFileVersion version);
  void ShowBusLibraryVersion(TKryMsConnection& connection);
  void LabelLinkClick();
  void LabelMailClick();
};

}  // namespace reefdesk
