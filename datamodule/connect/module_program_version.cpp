// The check of the program's version against what the controller asks for.
#include "hydro_data_module.h"
#include "program_file_version.h"
#include "program_version_check.h"

namespace reefdesk {

namespace {

constexpr int kVersionCaption = 230;
constexpr int kNoDeviceText = 46;
constexpr int kVersionsNotReadText = 231;
constexpr int kProgramTooOldText = 232;
constexpr int kProgramOutdatedText = 233;

// The controller rejected the command: it asks for no version.
constexpr int kCommandRejected = 15;

}  // namespace

void THydroDataModule::GetProgramFileVersion(unsigned& mostSignificant,
                                             unsigned& leastSignificant) {
  const TProgramFileVersion version = BuildFileVersion();
  mostSignificant = version.MostSignificant;
  leastSignificant = version.LeastSignificant;
}

// True lets Connect go on, also after the warning about an outdated program.
bool THydroDataModule::CheckProgramVersion() {
  if (!IsConnected()) return false;
  unsigned mostSignificant = 0;
  unsigned leastSignificant = 0;
  GetProgramFileVersion(mostSignificant, leastSignificant);
  Master->SetSelectedDevice(0);
  // The first device must be of class 0; any other is reported as no device, and no command is
  // sent.
  if (Master->GetDeviceInstance(0)->DeviceClass != 0) {
    ShowVersionMessage(kNoDeviceText, TMessageIcon::Error);
    return false;
  }
  const auto reply = Master->SendCommand(commands::programVersions());
  if (!reply) {
    // A controller that rejects the command sets no condition, so the program is accepted. Any
    // other failure leaves the demand unknown and refuses the connection.
    if (KryMsConnection->GetLastError() == kCommandRejected) return true;
    ShowVersionMessage(kVersionsNotReadText, TMessageIcon::Error);
    return false;
  }
  const std::vector<commands::ProgramVersionRecord> records =
      commands::parseProgramVersions(*reply);
  // A reply without records gives Accepted, as no record can then be newer than the program.
  switch (connect::JudgeProgramVersion(connect::ProgramVersionOf(mostSignificant), records)) {
    case connect::TVersionVerdict::TooOld:
      ShowVersionMessage(kProgramTooOldText, TMessageIcon::Error);
      return false;
    case connect::TVersionVerdict::Outdated:
      ShowVersionMessage(kProgramOutdatedText, TMessageIcon::Warning);
      return true;
    case connect::TVersionVerdict::Accepted:
      break;
  }
  return true;
}

// Leaves refresh mode 0 behind, whatever was set before. After a mere warning, Connect goes on in
// that mode and sets mode 2 at its end; for an early controller the caller starts the poll.
void THydroDataModule::ShowVersionMessage(int text, TMessageIcon icon) {
  // The controller is kept awake while the user reads.
  SetRefreshMode(1);
  FUi.ShowMessage(Translator->GetString(text), Translator->GetString(kVersionCaption), icon);
  SetRefreshMode(0);
}

}  // namespace reefdesk
