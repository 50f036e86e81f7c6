// Firmware download: the unit is put into its boot loader, the line into boot
// mode, and every data line of the file is sent as one command, in passes.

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

// A file that cannot be read is "no file"; one that is no firmware line
// file, "not the header" (also when the header is right but a line is not).
int ResultOf(FirmwareReader::Step step) {
  return step == FirmwareReader::Step::kUnreadable ? kNoInput : kNotFirmware;
}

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
  const auto source =
      IsFirmwareText(fileNameOrText) ? TextSource(fileNameOrText) : FileSource(fileNameOrText);
  if (!source) return kNoInput;
  return Download(*source, resync, callback, user);
}

int TKryMSBusProtocol::UpgradeFirmware(TStream* image, bool resync, TUpgradeCallBack callback,
                                       void* user) noexcept {
  if (image == nullptr || image->Read == nullptr) return kNoInput;
  if (callback == nullptr) {
    callback = progressCallback_;
    user = progressUser_;
  }
  ClearLastError();
  if (!CheckSession(false)) return kNotConnected;
  // The stream is always the firmware itself: its content never names a
  // file to open.
  return Download(*StreamSource(*image), resync, callback, user);
}

int TKryMSBusProtocol::LeaveBootModeWith(int result) noexcept {
  SetBootMode(false);
  return result;
}

int TKryMSBusProtocol::Download(FirmwareSource& source, bool resync, TUpgradeCallBack callback,
                                void* user) noexcept {
  // The whole file is read and checked first: a unit is never left in its
  // boot loader with half a file that could not be sent.
  FirmwareReader reader(source);
  FirmwareReader::Step checked = reader.ReadHeader();
  if (checked == FirmwareReader::Step::kLine) checked = reader.CheckAll();
  if (checked != FirmwareReader::Step::kEnd) return ResultOf(checked);
  if (!ReadDeviceInfo()) return kNoDeviceInfo;
  if (current_->Model != 0) {
    unsigned char key = kEnterBootLoaderKey;
    int length = 1;
    if (!SendCommand(kCommandEnterBootLoader, &key, &length, 0)) return kBootLoaderNotStarted;
    sleeper_.SleepMs(bootTimeMs_);
    if (!ResyncCurrentDevice()) return kSilentInBootLoader;
  }
  const int passesResult = SendPasses(reader, callback, user);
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

int TKryMSBusProtocol::SendPasses(FirmwareReader& reader, TUpgradeCallBack callback,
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
    reader.Rewind();
    FirmwareLine line;
    for (;;) {
      const FirmwareReader::Step step = reader.Next(line);
      if (step == FirmwareReader::Step::kEnd) break;
      // The file was checked whole; it changed while it was being sent.
      if (step != FirmwareReader::Step::kLine) return LeaveBootModeWith(ResultOf(step));
      if (callback != nullptr && !callback(user, kCallbackLine, line.characters)) {
        return LeaveBootModeWith(kAborted);
      }
      int length = static_cast<int>(line.byteCount);
      if (!SendCommand(line.command, line.data.data(), &length, 0)) {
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
