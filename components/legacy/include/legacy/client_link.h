// One datum of the older model that a control follows: the control joins
// the datum's clients when it is set, leaves them when it is replaced or
// when the link ends, and forgets a datum that is destroyed.
#pragma once

#include <QObject>

#include "legacy/kry_serial_data.h"

namespace reefdesk {

template <typename Datum>
class TClientLink {
 public:
  explicit TClientLink(QObject& client) : FClient(client) {}
  ~TClientLink() { Set(nullptr); }
  TClientLink(const TClientLink&) = delete;
  TClientLink& operator=(const TClientLink&) = delete;

  Datum* Get() const { return FDatum; }
  // Whether a message's datum (a TKrySerialData*) is this one.
  bool Is(quintptr datum) const {
    return FDatum != nullptr &&
           datum == reinterpret_cast<quintptr>(static_cast<TKrySerialData*>(FDatum));
  }
  void Set(Datum* datum) {
    if (FDatum != nullptr) {
      QObject::disconnect(FWatch);
      FDatum->RemoveClient(&FClient);
    }
    FDatum = datum;
    if (datum == nullptr) return;
    datum->AddClient(&FClient);
    FWatch = QObject::connect(datum, &QObject::destroyed, &FClient, [this] { FDatum = nullptr; });
  }

 private:
  QObject& FClient;
  Datum* FDatum = nullptr;
  QMetaObject::Connection FWatch;
};

}  // namespace reefdesk
