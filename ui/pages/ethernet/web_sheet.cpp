// The web-access sheet: the module's web server port, the password that
// protects remote changes (kept as its Base64), the version of the web file
// system, and the file-system programming group that never shows.
#include <QBuffer>
#include <QFile>
#include <QGridLayout>
#include <QValidator>

#include "components/cipher/kry_crypt.h"
#include "edit_marking.h"
#include "ethernet_page.h"
#include "ethernet_rules.h"
#include "hydro_data_module.h"
#include "update_progress_window.h"

namespace reefdesk {

namespace {

// Shown in the disabled port edit when the module has no port item defined.
constexpr int kDefaultWebPort = 80;
// First page to write when the module does not define its own start page.
constexpr int kDefaultFileSystemStartPage = 33;
// Pause between writing the port and going on to the password.
constexpr auto kPortSettleTime = std::chrono::milliseconds(200);
constexpr int kNoVersionText = 554;
constexpr int kFileSystemCaption = 556;
constexpr int kFileMissingText = 376;
constexpr int kFileUnreadableText = 58;
constexpr int kWriteFailedText = 62;
constexpr int kWrittenText = 56;

// Takes only texts the web password can be: at most 24 characters that
// Windows-1252 holds.
class TWebPasswordValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Answers Invalid rather than Intermediate, so the edit refuses the offending keystroke at once
  // instead of accepting text that would have to be rejected later.
  State validate(QString& input, int&) const override {
    return ethernet::IsWebPasswordText(input) ? Acceptable : Invalid;
  }
};

}  // namespace

void TEthernetPage::BuildWebSheet() {
  QWidget& sheet = *AddEthernetSheet("TabFileSystem");
  auto* grid = new QGridLayout(&sheet);
  FEditPortaIp = AddPortEdit(*grid, sheet, "LabelPortaIp", "EditPortaIp", 0, &FLabelPortaIp);
  FCheckWebPassword = MakeNamed<QCheckBox>("CheckWebPassword", &sheet);
  grid->addWidget(FCheckWebPassword, 1, 0, 1, 2);
  FLabelWebPassword = MakeNamed<QLabel>("LabelWebPassword", &sheet);
  FEditWebPassword = MakeNamed<QLineEdit>("EditWebPassword", &sheet);
  FEditWebPassword->setMaxLength(ethernet::kMaxWebPasswordLength);
  FEditWebPassword->setEchoMode(QLineEdit::Password);
  FEditWebPassword->setValidator(new TWebPasswordValidator(FEditWebPassword));
  grid->addWidget(FLabelWebPassword, 2, 0);
  grid->addWidget(FEditWebPassword, 2, 1);
  grid->addWidget(MakeNamed<QLabel>("LabelVersioneFileSystem", &sheet), 3, 0);
  FLabelVersioneAttuale = MakeNamed<QLabel>("LabelVersioneAttuale", &sheet);
  grid->addWidget(FLabelVersioneAttuale, 3, 1);
  AddStoreAction("ActionMemorizzaWEB", sheet, "ButtonMemorizzaWEB");
  grid->addWidget(sheet.findChild<QPushButton*>(QStringLiteral("ButtonMemorizzaWEB")), 4, 1,
                  Qt::AlignRight);

  auto* group = MakeNamed<QWidget>("GroupFileSystem", &sheet);
  auto* programming = new QGridLayout(group);
  programming->addWidget(MakeNamed<QLabel>("LabelFileSystemDisp", group), 0, 0);
  // The group's controls are children of the group, so hiding it below keeps them off the screen
  // even when the progress bar and its label are told to show.
  FListFileSystem = MakeNamed<QListWidget>("ListFileSystem", group);
  programming->addWidget(FListFileSystem, 1, 0, 1, 2);
  FButtonProgrammaFS = MakeNamed<QPushButton>("ButtonProgrammaFS", group);
  programming->addWidget(FButtonProgrammaFS, 2, 0);
  FProgressBarFileSystem = MakeNamed<QProgressBar>("ProgressBarFileSystem", group);
  FProgressBarFileSystem->setRange(0, 100);
  FProgressBarFileSystem->hide();
  programming->addWidget(FProgressBarFileSystem, 3, 0);
  FLabelPosFileSystem = MakeNamed<QLabel>("LabelPosFileSystem", group);
  FLabelPosFileSystem->hide();
  programming->addWidget(FLabelPosFileSystem, 3, 1);
  group->hide();
  grid->addWidget(group, 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
}

void TEthernetPage::ConnectWebSheet() {
  // textEdited is not sent by setText, so loading the sheet does not pass through these two
  // handlers. The check box's toggled signal is sent by setChecked too, and its handler has to
  // test the filling mark.
  connect(FEditPortaIp, &QLineEdit::textEdited, this,
          [this] { MarkEdited(*FEditPortaIp, FillingControls()); });
  connect(FEditWebPassword, &QLineEdit::textEdited, this,
          [this] { MarkEdited(*FEditWebPassword, FillingControls()); });
  connect(FCheckWebPassword, &QCheckBox::toggled, this, &TEthernetPage::CheckWebPasswordClick);
  connect(&Action("ActionMemorizzaWEB"), &QAction::triggered, this,
          &TEthernetPage::ActionMemorizzaWEBExecute);
  connect(FButtonProgrammaFS, &QPushButton::clicked, this, &TEthernetPage::ButtonProgrammaFSClick);
}

// Loads the port, password and version from the module. Also run at the end of a store, so that
// the controls show what the items hold afterwards.
void TEthernetPage::TabFileSystemShow() {
  THydroDataModule& module = DataModule();
  {
    const TFillingControls filling(FillingControls());
    const bool hasPort = module.EthernetPort->GetDefined();
    FLabelPortaIp->setEnabled(hasPort);
    FEditPortaIp->setEnabled(hasPort);
    // An undefined port shows the default 80 in an edit that cannot be changed, and
    // ActionMemorizzaWEBExecute skips the port in the same case.
    FEditPortaIp->setText(QString::number(
        hasPort ? static_cast<int>(module.EthernetPort->GetValue()) : kDefaultWebPort));
    FEditWebPassword->clear();
    const std::string stored = module.WEBPassword->GetStringValue();
    const QByteArray storedText = QByteArray::fromStdString(stored).trimmed();
    // An empty stored text, blanks aside, means that no password is set, so the tick follows from
    // the text and has no item of its own.
    FCheckWebPassword->setChecked(!storedText.isEmpty());
    if (!storedText.isEmpty()) FEditWebPassword->setText(ethernet::ShownWebPassword(storedText));
    // Called directly because setChecked is silent when the tick does not change. It must stay
    // inside the filling scope, or it would replace the password just shown with the default one.
    CheckWebPasswordClick();
    // Comes last in the scope because the click handler above calls MarkEdited on the check box.
    ResetEditColours(Sheet("TabFileSystem"));
  }
  // The version is two numbers in one vector: elements 2 and 5 are shown as "2.5".
  TMsBaseData& version = *module.FileSystemVersion;
  FLabelVersioneAttuale->setText(
      version.GetDefined()
          ? QString::number(static_cast<int>(version.GetVectorElement(0))) + QLatin1Char('.') +
                QString::number(static_cast<int>(version.GetVectorElement(1)))
          : Messages().Text(kNoVersionText));
}

// Shows the password controls only while the box is ticked. On a user's click it also changes the
// text: ticking offers the registered default, cut to the longest length allowed, and unticking
// empties the edit.
void TEthernetPage::CheckWebPasswordClick() {
  MarkEdited(*FCheckWebPassword, FillingControls());
  const bool ticked = FCheckWebPassword->isChecked();
  FLabelWebPassword->setVisible(ticked);
  FEditWebPassword->setVisible(ticked);
  if (FillingControls().IsRaised()) return;
  FEditWebPassword->setText(
      ticked ? DataModule()
                   .KryRegistryData->GetStringData(QStringLiteral("DefaultWebPassword"))
                   .left(ethernet::kMaxWebPasswordLength)
             : QString());
}

// Stores the port first and the password second, then reloads the sheet. The port is skipped when
// the module does not define it; the password is written either way.
void TEthernetPage::ActionMemorizzaWEBExecute() {
  if (FillingControls().IsRaised()) return;
  THydroDataModule& module = DataModule();
  if (module.EthernetPort->GetDefined()) {
    // A number above kLargestPort is stored as kLargestPort.
    module.EthernetPort->SetValue(std::min(FEditPortaIp->text().toInt(), ethernet::kLargestPort));
    module.FSleeper->Sleep(kPortSettleTime);
    FEditPortaIp->nextInFocusChain()->setFocus();
  }
  ResetEditColour(*FEditPortaIp);
  // The password the store leaves in the module, written once: a failed
  // write leaves the module with what it had.
  const QByteArray stored =
      ethernet::StoredWebPassword(FCheckWebPassword->isChecked(), FEditWebPassword->text());
  // Has to be worked out before the write below, after which the item could no longer tell the old
  // password from the new. Trimming matches the way the sheet reads the stored text.
  const bool changed =
      QByteArray::fromStdString(module.WEBPassword->GetStringValue()).trimmed() != stored;
  module.WEBPassword->SetStringValue(stored.toStdString());
  TabFileSystemShow();
  // After a change the password is left selected, so the next typing replaces it. The edit is
  // visible only when the reload found a password and ticked the box.
  if (changed && FEditWebPassword->isVisible()) FEditWebPassword->selectAll();
}

// Decrypts the chosen file and writes it to the module's external memory. Each failure shows its
// own mark, FS02 for opening, FS03 for decrypting and FS04 for writing.
void TEthernetPage::ButtonProgrammaFSClick() {
  const QListWidgetItem* chosen = FListFileSystem->currentItem();
  if (chosen == nullptr) return;
  const TPageMessages messages = Messages();
  // The list item's text is used directly as the file's path.
  QFile file(chosen->text());
  if (!file.open(QIODevice::ReadOnly)) {
    messages.Refuse(messages.Text(kFileMissingText) + QStringLiteral(" (FS02)"),
                    kFileSystemCaption);
    return;
  }
  // The whole image is decrypted into memory before the module is touched, so a file that cannot
  // be decrypted leaves the module's memory unchanged.
  QBuffer image;
  image.open(QIODevice::ReadWrite);
  if (KryCrypt::DecryptStream(&file, &image) != KryCrypt::Result::Ok) {
    messages.Refuse(messages.Text(kFileUnreadableText) + QStringLiteral(" (FS03)"),
                    kFileSystemCaption);
    return;
  }
  FProgressBarFileSystem->setValue(0);
  FProgressBarFileSystem->show();
  FLabelPosFileSystem->setText(QStringLiteral("0%"));
  FLabelPosFileSystem->show();
  THydroDataModule& module = DataModule();
  const int firstPage = module.FileSystemStartPage->GetDefined()
                            ? static_cast<int>(module.FileSystemStartPage->GetValue())
                            : kDefaultFileSystemStartPage;
  const int result = module.WriteStreamToExtMemory(&image, nullptr, firstPage);
  // Zero means success; any other result is put into the message as the error number.
  if (result != 0) {
    messages.Refuse(
        messages.Composed(kWriteFailedText, QString::number(result)) + QStringLiteral(" (FS04)"),
        kFileSystemCaption);
  } else {
    messages.Show(messages.Text(kWrittenText), kFileSystemCaption, TMessageIcon::Information);
  }
  // Both outcomes reach these lines, so the progress controls are put away after a failure too.
  FProgressBarFileSystem->hide();
  FLabelPosFileSystem->hide();
}

void TEthernetPage::ShowFileSystemProgress(int percent, TUpdateProgressWindow* window) {
  FProgressBarFileSystem->setValue(percent);
  // The text is taken from the bar and not from percent: QProgressBar ignores a value outside its
  // range of 0 to 100, so after 40 a call with 120 leaves both at 40.
  FLabelPosFileSystem->setText(QString::number(FProgressBarFileSystem->value()) +
                               QStringLiteral(" %"));
  // The window is optional; without one only the page's own controls advance.
  if (window) window->OnProgress(1, 1);
}

}  // namespace reefdesk
