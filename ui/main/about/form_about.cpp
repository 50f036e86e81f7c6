/*
 * Builds the About dialog in one pass: widgets, object names, logo and layout first, then captions
 * and versions. Both version labels start with the "not available" text and are overwritten only
 * once a version has been obtained, so the failure paths can simply return. The two link labels
 * hold their own target as text, which the click handlers read back.
 */
#include "form_about.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "apply_captions.h"
#include "connection/kry_ms_connection.h"
#include "link_label.h"
#include "maker_links.h"

// The logo is built into this static library; its resources must be
// registered by name, from outside any namespace.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace reefdesk {

namespace {

// The program's name: the product's, not a text of the language library.
const QString kApplicationName = QStringLiteral("Solvanta System Controller");
constexpr int kApplicationNamePixels = 19;

// Joins in list order: {1, 4, 0, 12} gives 1.4.0.12.
QString JoinVersion(std::initializer_list<std::uint32_t> numbers) {
  QStringList parts;
  for (const std::uint32_t number : numbers) parts << QString::number(number);
  return parts.join(QLatin1Char('.'));
}

}  // namespace

// The widgets are children of the dialog, which deletes them. The dialog keeps no reference to the
// connection or the texts; both serve only while it is being constructed.
TFormAbout::TFormAbout(TKryMsConnection& connection, const TCaptionTexts& texts,
                       TProgramFileVersion version, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      ImageAbout(new QLabel(this)),
      LabelApp(new QLabel(kApplicationName, this)),
      LabelVersione(new QLabel(this)),
      LabVer(new QLabel(QString::fromLatin1(kNotAvailable), this)),
      LabelVersioneMS(new QLabel(this)),
      LabVerDll(new QLabel(QString::fromLatin1(kNotAvailable), this)),
      LabelLink(new TLinkLabel(this)),
      LabelMail(new TLinkLabel(this)),
      ButtonOk(new QPushButton(this)) {
  setObjectName("FormAbout");
  ImageAbout->setObjectName("ImageAbout");
  LabelApp->setObjectName("LabelApp");
  LabelVersione->setObjectName("LabelVersione");
  LabVer->setObjectName("LabVer");
  LabelVersioneMS->setObjectName("LabelVersioneMS");
  LabVerDll->setObjectName("LabVerDll");
  LabelLink->setObjectName("LabelLink");
  LabelMail->setObjectName("LabelMail");
  ButtonOk->setObjectName("ButtonOk");
  setWindowTitle(kApplicationName);

  // Has to come before the pixmap is loaded: an unregistered resource path gives a null pixmap,
  // and the label would then be fixed at size zero.
  InitAboutResources();
  ImageAbout->setPixmap(QPixmap(QStringLiteral(":/about/about_logo.png")));
  ImageAbout->setFixedSize(ImageAbout->pixmap().size());
  QFont bold = LabelApp->font();
  bold.setBold(true);
  bold.setPixelSize(kApplicationNamePixels);
  LabelApp->setFont(bold);
  LabelApp->setAlignment(Qt::AlignCenter);
  LabelLink->setText(MakerWebAddress());
  LabelMail->setText(QString::fromLatin1(kMakerMailAddress));
  for (QLabel* link : {static_cast<QLabel*>(LabelLink), static_cast<QLabel*>(LabelMail)}) {
    link->setAlignment(Qt::AlignCenter);
  }
  ButtonOk->setDefault(true);

  auto* versions = new QGridLayout;
  versions->addWidget(LabelVersione, 0, 0);
  versions->addWidget(LabVer, 0, 1);
  versions->addWidget(LabelVersioneMS, 1, 0);
  versions->addWidget(LabVerDll, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ImageAbout, 0, Qt::AlignHCenter);
  layout->addWidget(LabelApp);
  layout->addLayout(versions);
  layout->addWidget(LabelLink);
  layout->addWidget(LabelMail);
  layout->addWidget(ButtonOk, 0, Qt::AlignHCenter);
  // The dialog follows the layout's size hint and cannot be resized by hand, so it still fits
  // after the captions and versions are filled in below.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(LabelLink, &TLinkLabel::clicked, this, &TFormAbout::LabelLinkClick);
  connect(LabelMail, &TLinkLabel::clicked, this, &TFormAbout::LabelMailClick);

  // Captions are looked up by object name, so the names must be set by now.
  ApplyCaptions(*this, Captions(), texts);
  ShowProgramVersion(version);
  ShowBusLibraryVersion(connection);
}

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid.
const TCaptionTable& TFormAbout::Captions() {
  static const TCaptionTable table{Control("ButtonOk", 184), Control("LabelVersione", 188),
                                   Control("LabelVersioneMS", 189)};
  return table;
}

void TFormAbout::ShowProgramVersion(TProgramFileVersion version) {
  // A version of all zeros counts as unreadable and leaves the label's starting text.
  if (version.MostSignificant == 0 && version.LeastSignificant == 0) return;
  // Each 32-bit half packs two 16-bit numbers, high word first: 0x00020005 and 0x0001000A give
  // 2.5.1.10.
  LabVer->setText(
      JoinVersion({version.MostSignificant >> 16, version.MostSignificant & 0xFFFFu,
                   version.LeastSignificant >> 16, version.LeastSignificant & 0xFFFFu}));
}

void TFormAbout::ShowBusLibraryVersion(TKryMsConnection& connection) {
  // Noted before LoadDll changes the answer, so that the end of the method unloads only what was
  // loaded here.
  const bool loadedHere = !connection.IsLoaded();
  // A library that cannot be loaded has been reported by the connection.
  if (loadedHere && !connection.LoadDll()) return;
  krymsbus::TFileVersionData version{};
  // A non-zero result is the success case here; on zero the label keeps its starting text.
  if (connection.GetDllVersion(&version) != 0) {
    LabVerDll->setText(JoinVersion(
        {static_cast<std::uint32_t>(version.Major), static_cast<std::uint32_t>(version.Minor),
         static_cast<std::uint32_t>(version.Release), static_cast<std::uint32_t>(version.Build)}));
  }
  // Reached whether or not the version was read, so a load made here is undone in both cases.
  if (loadedHere) connection.UnloadDll();
}

// The label's text doubles as the address: changing what it shows also changes where the click
// leads.
void TFormAbout::LabelLinkClick() { OpenLink(QUrl(LabelLink->text())); }

void TFormAbout::LabelMailClick() { OpenLink(MailToUrl(LabelMail->text())); }

}  // namespace reefdesk
