// An edit of an IPv4 address in its dotted form: four numbers 0 to 255,
// typed with their dots; a number left out counts as 0.
#pragma once

#include <QLineEdit>
#include <array>
#include <cstdint>

namespace reefdesk {

using TIpAddress = std::array<std::uint8_t, 4>;

class TIpAddressEdit : public QLineEdit {
 public:
  explicit TIpAddressEdit(QWidget* parent = nullptr);

  // The four numbers, most significant first.
  TIpAddress Address() const;
  void SetAddress(const TIpAddress& address);
  // The address is 0.0.0.0.
  bool IsZero() const;

  // The dotted form of an address.
  static QString Text(const TIpAddress& address);
};

}  // namespace reefdesk
