// TFormSelezioneFirmware: which controller library the update uses, the
// newest of the firmware folder or an earlier one.
#pragma once

#include <QDialog>
#include <vector>

#include "update_files.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TTranslator;

namespace reefdesk {

class TFormSelezioneFirmware final : public QDialog {
 public:
  // libraries: as FindUpdateFiles gives them, sorted, the newest last.
  TFormSelezioneFirmware(const TTranslator& translator, std::vector<TUpdateFile> libraries,
                         QWidget* parent = nullptr);

  // The chosen library's path; empty for "Altri files...".
  QString GetSelectedLibrary() const;
  // "major.minor suffix  of date" of the library at index.
  QString FormatLibraryVersion(int index) const;
  // The three radio buttons: what each choice enables.
  void CheckUltimaVerClick(QRadioButton* sender);

 private:
  QRadioButton* AddChoice(const char* name, int text, int tag);

  const TTranslator& FTranslator;
  std::vector<TUpdateFile> FLibraries;
  QLabel* FLabelVersione;
  QListWidget* FListBoxPrecedenti;
  QRadioButton* FCheckUltimaVer;
  QRadioButton* FCheckPrecedente;
  QRadioButton* FCheckAltriFiles;
};

}  // namespace reefdesk
