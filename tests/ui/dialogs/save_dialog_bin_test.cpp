// The binary save dialog, offscreen: its address fields preset from the
// dialog's range when it shows, limited to 1..MaxAddress, and read back when
// it closes, after the user typed into them.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "save_dialog_bin.h"

namespace reefdesk::test {
namespace {

QSpinBox& Edit(TSaveDialogBin& dialog, const char* name) {
  return *dialog.findChild<QSpinBox*>(QString::fromLatin1(name));
}

TEST(SaveDialogBin, SavesBinaryFilesUnderItsOwnTexts) {
  TSaveDialogBin dialog;
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(dialog.windowTitle(), "Salva file bin con nome...");
  EXPECT_EQ(dialog.nameFilters(), QStringList{"File binario (*.bin)"});
  EXPECT_EQ(dialog.defaultSuffix(), "Bin");
  EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "&Salva BIN");
  EXPECT_EQ(dialog.FromAddress, 0);
  EXPECT_EQ(dialog.ToAddress, 0);
  EXPECT_EQ(dialog.MaxAddress, 0);
}

TEST(SaveDialogBin, TheRangeIsPresetWhenShownAndTakenBackWhenClosed) {
  TSaveDialogBin dialog;
  dialog.MaxAddress = 100;
  dialog.FromAddress = 5;
  dialog.ToAddress = 20;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QSpinBox& from = Edit(dialog, "EditFromAddress");
  QSpinBox& to = Edit(dialog, "EditToAddress");
  EXPECT_EQ(from.value(), 5);
  EXPECT_EQ(to.value(), 20);
  EXPECT_EQ(from.minimum(), 1);
  EXPECT_EQ(to.maximum(), 100);

  to.setFocus();
  QTest::keyClick(&to, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&to, "64");
  // A value the range does not hold is not taken.
  from.setFocus();
  QTest::keyClick(&from, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&from, "0");
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ToAddress, 64);
  EXPECT_EQ(dialog.FromAddress, 5);
}

}  // namespace
}  // namespace reefdesk::test
