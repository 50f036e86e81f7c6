// The ways the controller firmware update ends, one row each: what the box
// says, and what becomes of the session, the poll, the library, the window
// and the bus answer time-out. Every way out of the flow goes through this
// table, so that none leaves the poll stopped or the window open.
#pragma once

#include <QString>
#include <optional>
#include <span>

namespace reefdesk::updates {

enum class TUpdateExit {
  A01,
  A02,
  A03,
  A30,
  A04,
  A05,
  A06,
  A07,
  A08,
  A09,
  A10,
  A11,
  A12,
  A13,
  A15,
  A18,
  A17,
  A16,
  A11Unsent,        // the updater image fails its check before anything was sent
  BackupDeclined,   // the backup failed and the user stopped
  LanguagesFailed,  // the language programming reported its own failure
  NoLibraryChosen,  // the library dialog was closed
  NoModelChosen,    // the emergency choice was left, or named a model without library
  Done,
};

// What becomes of the session after the box.
enum class TSessionAfter { Kept, Disconnect, ScheduledDisconnect };

// How the box's text is made from its text number.
enum class TBoxForm {
  None,         // no box
  CodeAfter,    // text + " (Axx)"
  ValueInText,  // "%s" = value + " (Axx)"
  CodeInText,   // "%s" = "(Axx)"
};

// What the flow does on its way out, before the box.
enum TExitAction : unsigned {
  kBringControllerBack = 1 << 0,  // command 37, then the earlier language
  kFailStep = 1 << 1,             // the running step of the window is marked failed
  kPollOn = 1 << 2,               // refresh mode 1: the poll runs again
  kRestoreAnswerTimeout = 1 << 3,
  kUnload = 1 << 4,        // the update library is released
  kDeleteBackup = 1 << 5,  // only a whole update deletes the backup file
};

struct TUpdateExitRule {
  TUpdateExit Exit;
  const char* Code;  // "A01"; empty without a code
  int Text;
  TBoxForm Form;
  unsigned Actions;  // TExitAction flags
  TSessionAfter Session;

  bool Does(TExitAction action) const { return (Actions & action) != 0; }
};

std::span<const TUpdateExitRule> UpdateExitRules();
const TUpdateExitRule& UpdateExitRule(TUpdateExit exit);

// The box's text from the rule and the translated text; empty for no box.
// value: the bus error or the download result of the rows that carry one.
QString UpdateExitMessage(const TUpdateExitRule& rule, const QString& text,
                          const std::optional<int>& value);

}  // namespace reefdesk::updates
