/*
 * Limits typing to a dotted address with a validator and converts between the text and its four
 * bytes. The text is the only state: Address parses it anew on each call, and IsZero builds on
 * that, so an empty edit counts as zero.
 */
#include "ip_address_edit.h"

#include <QRegularExpressionValidator>
#include <QStringList>
#include <algorithm>

namespace reefdesk {

namespace {

constexpr int kParts = 4;
constexpr int kLargestPart = 255;

// Up to four numbers of up to three digits, each of them 0 to 255, with a
// dot after each but the last.
const QString kPartPattern = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");

}  // namespace

TIpAddressEdit::TIpAddressEdit(QWidget* parent) : QLineEdit(parent) {
  // Every number is optional, so "10..3" is accepted; Address reads it as 10.0.3.0.
  const QString pattern = QStringLiteral("(%1?\\.){0,3}%1?").arg(kPartPattern);
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  setMaxLength(15);
}

TIpAddress TIpAddressEdit::Address() const {
  TIpAddress address{};
  const QStringList parts = text().split(QLatin1Char('.'));
  // Missing or unreadable parts give 0. setText bypasses the validator, so 300 can arrive here;
  // uncapped it would wrap to 44.
  for (int i = 0; i < kParts && i < parts.size(); ++i)
    address[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::min(parts[i].toInt(), kLargestPart));
  return address;
}

void TIpAddressEdit::SetAddress(const TIpAddress& address) { setText(Text(address)); }

bool TIpAddressEdit::IsZero() const { return Address() == TIpAddress{}; }

QString TIpAddressEdit::Text(const TIpAddress& address) {
  QStringList parts;
  for (std::uint8_t part : address) parts.append(QString::number(part));
  return parts.join(QLatin1Char('.'));
}

}  // namespace reefdesk
