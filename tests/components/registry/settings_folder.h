// A temporary home and configuration folder for one test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

class SettingsFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    qputenv("HOME", folder_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
  }

  QString configFolder() const { return folder_.path() + "/config"; }

 private:
  QTemporaryDir folder_;
};
