// The check of the Ethernet module's web file system: the module computes a
// CRC-32 over the flash range the image was written to (command 138), the PC
// over the image, and the two are compared.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "device_command.h"

namespace reefdesk::updates {

// The page the file system starts at when the module does not say.
inline constexpr int kDefaultFileSystemStartPage = 33;
inline constexpr int kFlashPageSize = 264;

// Command 138 for an image of size bytes written from start page.
commands::CommandRequest FlashCrcRequest(int startPage, std::int64_t imageSize);
// How long the module may take to answer it: a millisecond per two bytes.
int FlashCrcAnswerTimeout(std::int64_t imageSize);

enum class TCrcOutcome {
  Same,         // the module's flash holds the image
  Different,    // the module computed another CRC
  NotVerified,  // the module did not answer
};
TCrcOutcome CompareFlashCrc(std::uint32_t pcCrc, const std::optional<std::uint32_t>& moduleCrc);

// The box of an outcome after a written file system: its text, caption and
// whether it is the error box.
struct TCrcBox {
  QString Text;
  QString Caption;
  bool Error = false;
};
// updated: text 626, caption: text 600, as translated.
TCrcBox FlashCrcBox(TCrcOutcome outcome, std::uint32_t pcCrc, std::uint32_t moduleCrc,
                    const QString& updated, const QString& caption);

}  // namespace reefdesk::updates
