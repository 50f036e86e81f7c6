// The messages between the older data model and the controls bound to it:
// Qt events whose types keep the message numbers the model always had. They
// are delivered synchronously (sendEvent), so a receiver sees the datum's
// state as it is while the message is handled.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace reefdesk {

enum TDataMessage : int {
  WM_DATACHANGED = 33139,    // wParam: the datum (TKrySerialData*), lParam 0
  WM_CHANGEDATADIM = 33141,  // wParam: ColCount, lParam: RowCount
  WM_ENDRESIZING = 33142,
  WM_STARTRESIZING = 33143,
  WM_DATAAVAILABLE = 33144,  // wParam: the refresh buffer (const unsigned char*), lParam 0
  WM_DATASTATUS = 33145,     // wParam: the datum, lParam: the library's status word
};

static_assert(WM_DATACHANGED > int{QEvent::User} && WM_DATASTATUS < int{QEvent::MaxUser},
              "the message numbers must stay in Qt's user event range");

// One message with its two parameters.
class TDataMessageEvent : public QEvent {
 public:
  TDataMessageEvent(int message, quintptr wParam, qintptr lParam)
      : QEvent(static_cast<QEvent::Type>(message)), WParam(wParam), LParam(lParam) {}

  int Message() const { return static_cast<int>(type()); }

  quintptr WParam;
  qintptr LParam;
};

// Sends the message to the receiver and returns when it has been handled.
inline void SendDataMessage(QObject* receiver, int message, quintptr wParam, qintptr lParam) {
  TDataMessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(receiver, &event);
}

}  // namespace reefdesk
