// Firmware download: the unit is put into its boot loader, the line into boot
// mode, and every data line of the file is sent as one command, in passes.
#include <string>

#include "protocol/bus_protocol.h"

namespace krymsbus {
namespace {

constexpr unsigned char kCommandEnterBootLoader = 2;
constexpr unsigned char kEnterBootLoaderKey = 'b';
constexpr unsigned char kCommandStartDownload = 31;
constexpr unsigned char kCommandEndDownload = 35;
constexpr std::int64_t kAfterBreakMs = 1000;
constexpr int kCallbackPassStart = 0;
constexpr int kCallbackLine = 1;

enum DownloadResult {
  kDone = 0,
  kNotConnected = 1,
  kNoInput = 2,
  kNotFirmware = 3,
  kNoDeviceInfo = 5,
  kBootLoaderNotStarted = 6,
  kStartFailed = 7,
  kEndFailed = 8,
  kAborted = 9,
  kSilentInBootLoader = 10,
  kSilentAfterDownload = 11,
  kBootModeNotEntered = 12,
  kBootModeNotLeft = 13,
  kLineFailed = 100,
};

}  // namespace

int TKryMSBusProtocol::UpgradeFirmware(char* fileNameOrText, bool resync, TUpgradeCallBack callback,
                                       void* user) noexcept {
  if (callback == nullptr) {
    callback = progressCallback_;
    user = progressUser_;
  }
  ClearLastError();
  if (!CheckSession(false)) return kNotConnected;
  if (fileNameOrText == nullptr) return kNoInput;
  if (IsFirmwareText(fileNameOrText)) return Download(fileNameOrText, resync, callback, user);
  const auto content = ReadWholeFile(fileNameOrText);
  if (!content) return kNoInput;
  return Download(*content, resync, callback, user);
}

int TKryMSBusProtocol::UpgradeFirmware(TStream* image, bool resync, TUpgradeCallBack callback,
                                       void* user) noexcept {
  if (image == nullptr || image->Read == nullptr) return kNoInput;
  std::string content;
  char chunk[4096];
  for (;;) {
    const std::int64_t got = image->Read(image->Context, static_cast<std::int64_t>(content.size()),
                                         chunk, static_cast<std::int64_t>(sizeof chunk));
    if (got < 0) return kNoInput;
    if (got == 0) break;
    content.append(chunk, static_cast<std::size_t>(std::min<std::int64_t>(got, sizeof chunk)));
  }
  // The image is text ending at its first zero byte. It is always taken as
  // the firmware itself: its content never names a file to open.
  content.resize(content.find('\0') == std::string::npos ? content.size() : content.find('\0'));
  if (callback == nullptr) {
    callback = progressCallback_;
    user = progressUser_;
  }
  ClearLastError();
  if (!CheckSession(false)) return kNotConnected;
  return Download(content, resync, callback, user);
}

int TKryMSBusProtocol::LeaveBootModeWith(int result) noexcept {
  SetBootMode(false);
  return result;
}

int TKryMSBusProtocol::Download(std::string_view text, bool resync, TUpgradeCallBack callback,
                                void* user) noexcept {
  // The whole file is checked first: a unit is never left in its boot
  // loader with half a file that could not be sent.
  const auto lines = ParseFirmwareLines(text);
  if (!lines) return kNotFirmware;
  if (!ReadDeviceInfo()) return kNoDeviceInfo;
  if (current_->Model != 0) {
    unsigned char key = kEnterBootLoaderKey;
    int length = 1;
    if (!SendCommand(kCommandEnterBootLoader, &key, &length, 0)) return kBootLoaderNotStarted;
    sleeper_.SleepMs(bootTimeMs_);
    if (!ResyncCurrentDevice()) return kSilentInBootLoader;
  }
  const int passesResult = SendPasses(*lines, callback, user);
  if (passesResult != kDone) return passesResult;
  downloading_ = false;
  if (!SendCommand(kCommandEndDownload, nullptr, nullptr, 0)) return LeaveBootModeWith(kEndFailed);
  if (!SetBootMode(false)) return kBootModeNotLeft;
  if (resync && current_->Address != 0) {
    sleeper_.SleepMs(bootTimeMs_);
    if (!ResyncCurrentDevice()) return kSilentAfterDownload;
  }
  return kDone;
}

int TKryMSBusProtocol::SendPasses(std::span<const FirmwareLine> lines, TUpgradeCallBack callback,
                                  void* user) noexcept {
  for (unsigned pass = 1;; ++pass) {
    if (!SetBootMode(true)) return LeaveBootModeWith(kBootModeNotEntered);
    if (pass > 1 && autoInsertEchoOnBoot_) ChangeEchoMode(true);
    if (!SendCommand(kCommandStartDownload, nullptr, nullptr, 0)) {
      return LeaveBootModeWith(kStartFailed);
    }
    int linesSent = 0;
    downloading_ = true;
    if (callback != nullptr && !callback(user, kCallbackPassStart, 0)) {
      return LeaveBootModeWith(kAborted);
    }
    bool lineFailed = false;
    for (const FirmwareLine& line : lines) {
      if (callback != nullptr && !callback(user, kCallbackLine, line.characters)) {
        return LeaveBootModeWith(kAborted);
      }
      std::vector<unsigned char> bytes(line.bytes.begin(), line.bytes.end());
      int length = static_cast<int>(bytes.size());
      if (!SendCommand(line.command, bytes.data(), &length, 0)) {
        lineFailed = true;
        break;
      }
      ++linesSent;
    }
    if (!lineFailed) return kDone;
    if (pass >= retries_) return LeaveBootModeWith(kLineFailed + linesSent);
    // The unit's receiver is reset by a break; a unit that still answers
    // gets the whole file again.
    Break();
    sleeper_.SleepMs(kAfterBreakMs);
    SetBootMode(false);
    if (!ProbeCurrentDevice()) return LeaveBootModeWith(kLineFailed + linesSent);
  }
}

}  // namespace krymsbus
