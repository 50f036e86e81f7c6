/*
 * Builds the flash CRC request, sets the time allowed for its answer, and turns the two CRC values
 * into an outcome and then into a message box.
 */
#include "flash_crc_check.h"

#include "firmware_commands.h"

namespace reefdesk::updates {

namespace {

QString Hex8(std::uint32_t value) {
  return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

commands::CommandRequest FlashCrcRequest(int startPage, std::int64_t imageSize) {
  const auto start = static_cast<std::uint32_t>(startPage) * kFlashPageSize;
  // The end address is inclusive, hence the minus one: page 33 and 1000 bytes give 33 x 264 = 8712
  // to 9711.
  const auto end = static_cast<std::uint32_t>(start + imageSize - 1);
  return commands::flashCrc(start, end);
}

int FlashCrcAnswerTimeout(std::int64_t imageSize) { return static_cast<int>(imageSize / 2); }

TCrcOutcome CompareFlashCrc(std::uint32_t pcCrc, const std::optional<std::uint32_t>& moduleCrc) {
  if (!moduleCrc) return TCrcOutcome::NotVerified;
  return *moduleCrc == pcCrc ? TCrcOutcome::Same : TCrcOutcome::Different;
}

// moduleCrc is read only for Different, so a caller without an answer may pass any value.
TCrcBox FlashCrcBox(TCrcOutcome outcome, std::uint32_t pcCrc, std::uint32_t moduleCrc,
                    const QString& updated, const QString& caption) {
  switch (outcome) {
    case TCrcOutcome::Same:
      return {updated, caption, false};
    case TCrcOutcome::NotVerified:
      return {updated + QStringLiteral("\nCRC not verified"), caption, false};
    case TCrcOutcome::Different:
      break;
  }
  return {QStringLiteral("Errore CRC: PC = 0x") + Hex8(pcCrc) + QStringLiteral("\nDudizado = 0x") +
              Hex8(moduleCrc),
          QStringLiteral("Errore CRC"), true};
}

}  // namespace reefdesk::updates
