/*
 * Maps each way the update can end to a constant row and makes the text of the closing box from
 * it. A row is looked up by its exit, and UpdateExitMessage then joins its code, the translated
 * text and an optional value. The actions and the session change are only data here, left to the
 * caller to carry out.
 */
#include "update_exits.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "update_texts.h"

namespace reefdesk::updates {

namespace {

using enum TUpdateExit;
using enum TBoxForm;
using enum TSessionAfter;
namespace t = texts;

// clang-format off
constexpr std::array kRules{
    // Exit, code, text, box, actions, session.
    TUpdateExitRule{A01, "A01", t::kUpdateFileMissing, CodeAfter, 0, Kept},
    TUpdateExitRule{A02, "A02", t::kUpdateFileMissing, CodeAfter, 0, Disconnect},
    TUpdateExitRule{A03, "A03", t::kUpdateFileInvalid, CodeAfter, kUnload, Disconnect},
    TUpdateExitRule{A30, "A30", t::kUpdateFileInvalid, CodeAfter, kUnload, Disconnect},
    TUpdateExitRule{A04, "A04", t::kNoUnitAnswered, CodeAfter, 0, Disconnect},
    TUpdateExitRule{A05, "A05", t::kNoController, CodeAfter, 0, Kept},
    TUpdateExitRule{A06, "A06", t::kLanguageStoreFailed, ValueInText, kPollOn, Disconnect},
    TUpdateExitRule{A07, "A07", t::kFirmwareTransferFailed, CodeInText, kPollOn, Disconnect},
    TUpdateExitRule{A08, "A08", t::kControllerSilent, CodeAfter, kPollOn, Disconnect},
    TUpdateExitRule{A09, "A09", t::kFirmwareTransferFailed, CodeInText, kPollOn, Disconnect},
    TUpdateExitRule{A10, "A10", t::kUpdateFileInvalid, CodeAfter, kBringControllerBack | kPollOn | kUnload, ScheduledDisconnect},
    TUpdateExitRule{A11, "A11", t::kUpdateFileInvalid, CodeAfter, kBringControllerBack | kPollOn | kUnload, ScheduledDisconnect},
    TUpdateExitRule{A11Unsent, "A11", t::kUpdateFileInvalid, CodeAfter, kUnload, Kept},
    TUpdateExitRule{A12, "A12", t::kFirmwareTransferFailed, ValueInText, kFailStep | kPollOn | kRestoreAnswerTimeout | kUnload, ScheduledDisconnect},
    TUpdateExitRule{A13, "A13", t::kControllerSilent, CodeAfter, kPollOn | kRestoreAnswerTimeout, ScheduledDisconnect},
    TUpdateExitRule{A15, "A15", t::kUpdateFileInvalid, CodeAfter, kUnload, Kept},
    TUpdateExitRule{A18, "A18", t::kFirmwareTransferFailed, ValueInText, kFailStep | kPollOn | kRestoreAnswerTimeout, Kept},
    TUpdateExitRule{A17, "A17", t::kControllerSilent, CodeAfter, kFailStep | kPollOn | kRestoreAnswerTimeout, Disconnect},
    TUpdateExitRule{A16, "A16", t::kFinalStoreFailed, ValueInText, kPollOn | kRestoreAnswerTimeout, Disconnect},
    TUpdateExitRule{BackupDeclined, "", 0, None, kPollOn, Kept},
    TUpdateExitRule{LanguagesFailed, "", 0, None, kFailStep | kPollOn | kRestoreAnswerTimeout, Disconnect},
    TUpdateExitRule{NoLibraryChosen, "", 0, None, 0, Kept},
    TUpdateExitRule{NoModelChosen, "", 0, None, 0, Disconnect},
    TUpdateExitRule{Done, "", 0, None, kPollOn | kRestoreAnswerTimeout | kDeleteBackup, Kept},
};
// clang-format on

}  // namespace

// The span points into the constant table, so it stays valid for the whole run, as do the
// references UpdateExitRule returns.
std::span<const TUpdateExitRule> UpdateExitRules() { return kRules; }

// Searches instead of indexing, because the rows do not follow the order of the enum: A11Unsent
// comes right after A11 in the table. The code cannot be the key either, since these two rows
// share "A11".
const TUpdateExitRule& UpdateExitRule(TUpdateExit exit) {
  const auto* found = std::ranges::find(kRules, exit, &TUpdateExitRule::Exit);
  // An exit added to the enum without a row still compiles and fails only here at run time, so
  // both must be extended together.
  if (found == kRules.end()) throw std::logic_error("update exit without a rule");
  return *found;
}

// For A12 with a value of 5, "%s" becomes "5 (A12)"; for A07 it becomes "(A07)".
QString UpdateExitMessage(const TUpdateExitRule& rule, const QString& text,
                          const std::optional<int>& value) {
  const QString code = QStringLiteral("(%1)").arg(QLatin1String(rule.Code));
  switch (rule.Form) {
    case None:
      return {};
    case CodeAfter:
      return text + QLatin1Char(' ') + code;
    case ValueInText:
      // Replaces in a copy, because replace changes the string itself. A text without "%s" comes
      // back with neither value nor code, and an absent value is shown as 0.
      return QString(text).replace(QStringLiteral("%s"),
                                   QString::number(value.value_or(0)) + QLatin1Char(' ') + code);
    case CodeInText:
      return QString(text).replace(QStringLiteral("%s"), code);
  }
  // Reached only by a Form outside the four enumerators.
  return {};
}

}  // namespace reefdesk::updates
