/*
 * Checks the about dialog: the two versions it shows, its texts and logo, and its links. The
 * dialog is built on a shared connection and reads the bus library's version through it, so the
 * tests compare the connection's loaded state before and after. Messages the connection raises
 * collect in the fixture, where a test can count them. The program version comes from an optional
 * constructor argument, and captions are compared with the design texts.
 */
#include "form_about.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "apply_captions.h"
#include "connection/kry_ms_connection.h"
#include "design_texts.h"
#include "link_catcher.h"
#include "link_label.h"

namespace reefdesk {

namespace {

// A connection that loads the bus library from beside the test, as the
// program does from beside itself, and records its messages.
class FormAboutTest : public testing::Test {
 protected:
  FormAboutTest() {
    // Only the message text is kept; the handler's second argument is dropped.
    connection.SetMessageHandler(
        [this](const std::string& text, const std::string&) { messages.push_back(text); });
  }

  TKryMsConnection connection;
  std::vector<std::string> messages;
  const TCaptionTexts designTexts{nullptr};
};

TEST_F(FormAboutTest, ShowsTheBuiltBusLibraryAndLeavesItUnloaded) {
  ASSERT_FALSE(connection.IsLoaded());
  TFormAbout about(connection, designTexts);
  // The version is shown although the library was not loaded beforehand, and the connection must
  // be back in that state once the dialog is built.
  EXPECT_EQ(about.LabVerDll->text(), "4.5.0.82");
  EXPECT_FALSE(connection.IsLoaded());
  EXPECT_TRUE(messages.empty());
}

TEST_F(FormAboutTest, ALoadedBusLibraryStaysLoaded) {
  ASSERT_TRUE(connection.LoadDll());
  // The bus object is noted before the dialog opens. Finding the same pointer afterwards shows
  // that the dialog used the loaded library and did not replace its object.
  krymsbus::TKryMSBus* bus = connection.MsBusComObject();
  TFormAbout about(connection, designTexts);
  EXPECT_EQ(about.LabVerDll->text(), "4.5.0.82");
  EXPECT_TRUE(connection.IsLoaded());
  EXPECT_EQ(connection.MsBusComObject(), bus);
}

TEST_F(FormAboutTest, WithoutTheBusLibraryItsVersionIsNotAvailable) {
  QTemporaryDir empty;
  // An empty directory holds no library to load, so the dialog has to fall back to its "not
  // available" text.
  connection.SetLibraryDirectory(empty.path().toStdString());
  TFormAbout about(connection, designTexts);
  EXPECT_EQ(about.LabVerDll->text(), "non disp.");
  EXPECT_FALSE(connection.IsLoaded());
  // The connection said why, once.
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(FormAboutTest, ShowsTheProgramVersionAsFourNumbers) {
  // Each version is two 32-bit words with two numbers apiece, the first in the upper 16 bits. (3
  // << 16) | 517 in the second word therefore ends the text with "3.517". Only two zero words
  // count as no version: {0, 7} is still shown.
  const struct {
    TProgramFileVersion version;
    const char* shown;
  } cases[] = {
      {{(9u << 16) | 1u, (0u << 16) | 0u}, "9.1.0.0"},
      {{(9u << 16) | 1u, (3u << 16) | 517u}, "9.1.3.517"},
      {{0u, 7u}, "0.0.0.7"},
      // No version block.
      {{0u, 0u}, "non disp."},
  };
  for (const auto& c : cases) {
    TFormAbout about(connection, designTexts, c.version);
    EXPECT_EQ(about.LabVer->text(), c.shown);
  }
  // Without the argument the dialog shows the version built into the program.
  TFormAbout built(connection, designTexts);
  EXPECT_EQ(built.LabVer->text(), "9.1.0.0");
}

TEST_F(FormAboutTest, NameLogoAndTextsFromTheCatalogue) {
  TFormAbout about(connection, designTexts);
  EXPECT_EQ(about.windowTitle(), "Solvanta System Controller");
  EXPECT_EQ(about.LabelApp->text(), "Solvanta System Controller");
  EXPECT_EQ(about.ImageAbout->pixmap().size(), QSize(260, 53));
  EXPECT_TRUE(ApplyCaptions(about, TFormAbout::Captions(), designTexts).isEmpty());
  // Every text number the captions refer to must exist in the catalogue.
  for (const int number : TextNumbers(TFormAbout::Captions())) {
    EXPECT_TRUE(HasDesignText(number)) << number;
  }
  EXPECT_EQ(about.LabelVersione->text(), DesignText(188));
  EXPECT_EQ(about.ButtonOk->text(), DesignText(184));
}

TEST_F(FormAboutTest, ClickingTheLinksOpensTheSiteAndTheMailProgram) {
  // The catcher has to exist before the clicks, as it records the http and mailto addresses they
  // open.
  test::TLinkCatcher catcher({"http", "mailto"});
  TFormAbout about(connection, designTexts);
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  QTest::mouseClick(about.LabelLink, Qt::LeftButton, {}, about.LabelLink->rect().center());
  QTest::mouseClick(about.LabelMail, Qt::LeftButton, {}, about.LabelMail->rect().center());
  // Another button does nothing.
  QTest::mouseClick(about.LabelMail, Qt::RightButton, {}, about.LabelMail->rect().center());
  // Three clicks, two openings: the right click adds none. The assertion also guards the indexing
  // below.
  ASSERT_EQ(catcher.Opened.size(), 2u);
  EXPECT_EQ(catcher.Opened[0], QUrl(about.LabelLink->text()));
  EXPECT_EQ(catcher.Opened[0].scheme(), "http");
  // The mail label shows the bare address, so the scheme in front is added on opening; the link
  // label's text is already a full address.
  EXPECT_EQ(catcher.Opened[1].toString(), "mailto:" + about.LabelMail->text());
  QTest::mouseClick(about.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace reefdesk
