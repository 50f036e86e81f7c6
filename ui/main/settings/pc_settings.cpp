/*
 * Connects the settings commands of the main window to their dialogs and to the stored values. The
 * port dialog is filled and read back here, while the Internet dialog does both itself. The
 * background picture passes through the settings: choosing a file stores its path, and
 * LoadBackgroundImage reads it from there.
 */
#include "pc_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "caption_texts.h"
#include "form_imposta_internet.h"
#include "form_imposta_seriale.h"
#include "maker_links.h"
#include "registry/kry_registry_data.h"
#include "translator/translator.h"
#include "ui_service.h"

namespace reefdesk {

namespace {

// The title of the on-line update message: the product's name, not a text of
// the language library.
const QString kUpdateCaption = QStringLiteral("Solvanta Tank Controller");

}  // namespace

// Only references are kept, so all three objects must outlive this one.
TPcSettings::TPcSettings(TKryRegistryData& settings, TTranslator& translator, TUiService& ui)
    : settings_(settings), translator_(translator), ui_(ui) {}

void TPcSettings::ActionSettingPortExecute() {
  // The braces matter: with parentheses this line would declare a function. The temporary texts
  // end with the statement, which is enough because the dialog uses them only in its constructor.
  TFormImpostaSeriale dialog{TCaptionTexts(&translator_)};
  dialog.CheckAutoDetect->setChecked(settings_.GetIntData("AutoDetectPort") != 0);
  // A stored port outside the list would leave none selected and be stored
  // back as no port at all: the list starts on the first port instead.
  const int port = settings_.GetIntData("Port");
  // The stored number is a list position, so 19 selects COM20, while 20 or -1 falls back to COM1.
  dialog.ComboPorta->setCurrentIndex(port >= 0 && port < dialog.ComboPorta->count() ? port : 0);
  ui_.RunModal(dialog);
  settings_.SetIntData("Port", dialog.ComboPorta->currentIndex());
  settings_.SetIntData("AutoDetectPort", dialog.CheckAutoDetect->isChecked() ? 1 : 0);
}

void TPcSettings::ActionSettingInternetExecute() {
  TFormImpostaInternet dialog(settings_, TCaptionTexts(&translator_));
  ui_.RunModal(dialog);
}

void TPcSettings::ActionSettingImageExecute(QFileDialog& OpenPictureDialog, QLabel& ImageBk) {
  OpenPictureDialog.setFileMode(QFileDialog::ExistingFile);
  if (ui_.RunModal(OpenPictureDialog) != QDialog::Accepted) return;
  const QStringList chosen = OpenPictureDialog.selectedFiles();
  if (chosen.isEmpty()) return;
  // Stored before loading, because the loader takes no path argument. The absolute form keeps the
  // setting independent of the working directory.
  settings_.SetStringData("BackGround", QFileInfo(chosen.first()).absoluteFilePath());
  LoadBackgroundImage(ImageBk);
}

void TPcSettings::LoadBackgroundImage(QLabel& ImageBk) {
  const QString name = settings_.GetStringData("BackGround");
  if (name.isEmpty() || !QFileInfo(name).isFile()) return;
  QImageReader reader(name);
  const QImage picture = reader.read();
  // Returning before the label is touched is what keeps the previous picture on screen.
  if (picture.isNull()) {
    ui_.ShowMessage(UiText(translator_, 632), UiText(translator_, 630), TMessageIcon::Error);
    return;
  }
  ImageBk.setScaledContents(true);
  ImageBk.setPixmap(QPixmap::fromImage(picture));
}

void TPcSettings::ActionAggiornaOnLineExecute() {
  ui_.ShowMessage(UiText(translator_, 1085), kUpdateCaption, TMessageIcon::Information);
}

void TPcSettings::ActionHelpOnlineExecute() {
  // The language is read at each call, so a change of interface language takes effect at the next
  // opening.
  OpenLink(OnlineHelpUrl(translator_.LinguaCorrente()));
}

}  // namespace reefdesk
