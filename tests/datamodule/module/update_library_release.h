// Watching the data module release its update library: a probe runs at the
// moment the module reports the release, so that a test sees what was still
// standing then.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>
#include <functional>
#include <utility>

#include "hydro_data_module.h"

namespace reefdesk::test {

// One watch at a time; every other message goes on to the handler before.
class TUpdateLibraryReleaseWatch {
 public:
  explicit TUpdateLibraryReleaseWatch(std::function<void()> probe) : FProbe(std::move(probe)) {
    FActive = this;
    FPrevious = qInstallMessageHandler(Handle);
  }
  ~TUpdateLibraryReleaseWatch() {
    qInstallMessageHandler(FPrevious);
    FActive = nullptr;
  }
  TUpdateLibraryReleaseWatch(const TUpdateLibraryReleaseWatch&) = delete;
  TUpdateLibraryReleaseWatch& operator=(const TUpdateLibraryReleaseWatch&) = delete;

  bool Seen() const { return FSeen; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (FActive != nullptr && QByteArray(context.category) == "reefdesk.datamodule" &&
        text == "update library released") {
      FActive->FSeen = true;
      FActive->FProbe();
      return;
    }
    FActive->FPrevious(type, context, text);
  }

  inline static TUpdateLibraryReleaseWatch* FActive = nullptr;
  std::function<void()> FProbe;
  QtMessageHandler FPrevious = nullptr;
  bool FSeen = false;
};

// Gives the module an update library to release: the language library built
// beside the tests, opened as data.
inline void GiveUpdateLibrary(THydroDataModule& module) {
  auto opened = peresources::ResourceLibrary::openAsData(
      (QCoreApplication::applicationDirPath() + "/Languages.dll").toStdString());
  ASSERT_TRUE(opened.library.has_value());
  module.FUpdateLibrary = std::move(opened.library);
  module.FUpdateLibraryPath = "update.dll";
}

}  // namespace reefdesk::test
