// What the tests of the older data model share: the fake protocol library,
// loaded by the test itself so that its state outlives every connection, a
// probe that tells whether the connection's lock is held, and a receiver
// that records the data messages it gets.
#pragma once

#include <dlfcn.h>

#include <QObject>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "fake_protocol/fake_protocol.h"
#include "legacy/data_messages.h"
#include "legacy/kry_connection.h"

namespace reefdesk::test {

class TFakeProtocolLibrary {
 public:
  TFakeProtocolLibrary() {
    FHandle = dlopen(FAKE_PROTOCOL_DIR "/libProtoKry.so", RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(FHandle, nullptr) << dlerror();
    auto control =
        reinterpret_cast<TFakeProtocolControlExport>(dlsym(FHandle, "FakeProtocolControl"));
    FControl = control();
    FControl->Reset();
  }
  ~TFakeProtocolLibrary() {
    FControl->Reset();
    dlclose(FHandle);
  }
  TFakeProtocolLibrary(const TFakeProtocolLibrary&) = delete;
  TFakeProtocolLibrary& operator=(const TFakeProtocolLibrary&) = delete;

  TFakeProtocolControl& Control() { return *FControl; }

  // The names of the calls since the last Clear, without IsConnected.
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const TFakeProtocolCall& call : FControl->Calls)
      if (call.Name != "IsConnected") names.push_back(call.Name);
    return names;
  }
  void Clear() { FControl->Calls.clear(); }

 private:
  void* FHandle = nullptr;
  TFakeProtocolControl* FControl = nullptr;
};

// True when another thread cannot take the connection's lock.
inline bool LockHeldElsewhere(TKryConnection& connection) {
  return !std::async(std::launch::async, [&connection] {
            if (!connection.Lock().tryLock()) return false;
            connection.Lock().unlock();
            return true;
          }).get();
}

// A connection to the fake library, loaded, whose calls report the lock.
class TFakeConnection {
 public:
  explicit TFakeConnection(TFakeProtocolLibrary& library) : Library(library) {
    Connection.SetLibraryDirectory(FAKE_PROTOCOL_DIR);
    Connection.SetMessageHandler(
        [this](const std::string& text, const std::string&) { Messages.push_back(text); });
    library.Control().LockProbe = [this] { return LockHeldElsewhere(Connection); };
  }
  ~TFakeConnection() { Library.Control().LockProbe = nullptr; }

  TFakeProtocolLibrary& Library;
  TKryConnection Connection{"KryConnection"};
  std::vector<std::string> Messages;
};

// Records every data message it receives.
class TMessageRecorder : public QObject {
 public:
  struct TRecord {
    int Message;
    quintptr WParam;
    qintptr LParam;
  };
  std::vector<TRecord> Records;
  std::function<void(const TRecord&)> OnMessage;

  int Count(int message) const {
    int count = 0;
    for (const TRecord& record : Records) count += record.Message == message;
    return count;
  }

 protected:
  bool event(QEvent* event) override {
    if (auto* message = dynamic_cast<TDataMessageEvent*>(event)) {
      Records.push_back({message->Message(), message->WParam, message->LParam});
      if (OnMessage) OnMessage(Records.back());
      return true;
    }
    return QObject::event(event);
  }
};

}  // namespace reefdesk::test
