// The images an update sends, deciphered from their container and, for
// firmware, passed through the firmware-image check before any unit hears of
// an update.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class QIODevice;

namespace reefdesk::updates {

// The plain bytes of a whole enciphered container; none when it cannot be
// deciphered.
std::optional<QByteArray> DecipherImage(std::span<const std::uint8_t> container);
std::optional<QByteArray> DecipherImage(QIODevice& container);

// A deciphered firmware line file as the text the bus library sends; none
// when the check refuses it.
std::optional<std::string> FirmwareText(const QByteArray& plain);

}  // namespace reefdesk::updates
