/*
 * Computes each text's place as multiples of the page size. Pages 0 to 11 hold the single texts,
 * 12 to 31 the recipients and 32 the periodic subject; the areas adjoin without overlapping, so a
 * longer entry would run into its neighbour.
 */
#include "mail_text_layout.h"

namespace reefdesk::memories {

namespace {

constexpr int kRecipientEntries = 20;

}  // namespace

TMailTextLayout MailTextLayout(int text, int pageSize, bool hasPeriodicMail) {
  const int p = pageSize;
  TMailTextLayout layout;
  if (p < 2) return layout;
  switch (text) {
    case mtSender:
      layout.EntryLength = p;
      break;
    case mtRecipients:
      layout.FirstAddress = 12 * p;
      layout.EntryLength = p;
      layout.EntryCount = kRecipientEntries;
      layout.EntrySpacing = p;
      break;
    case mtSubjectStartAlarm:
    case mtSubjectEndAlarm:
      // The text number serves as the page number here, so renumbering these two would move their
      // storage.
      layout.FirstAddress = text * p;
      layout.EntryLength = p;
      layout.Encoding = TMailTextEncoding::EncodedWord;
      break;
    case mtTextStartAlarm:
      layout.FirstAddress = 4 * p;
      layout.EntryLength = 4 * p;
      break;
    case mtTextEndAlarm:
      layout.FirstAddress = 8 * p;
      layout.EntryLength = 4 * p;
      break;
    case mtUserName:
    case mtPassword:
      // Both share page 1, half a page each.
      layout.FirstAddress = text == mtUserName ? p : p + p / 2;
      // For a 256-byte page the areas start at 256 and 384 with 128 bytes each. The capacity of
      // 127 holds 124 Base64 characters, which is 93 bytes of UTF-8.
      layout.EntryLength = p / 2;
      layout.Encoding = TMailTextEncoding::Base64;
      break;
    case mtSubjectPeriodic:
      if (!hasPeriodicMail) break;
      layout.FirstAddress = 32 * p;
      layout.EntryLength = p;
      layout.Encoding = TMailTextEncoding::EncodedWord;
      break;
    default:
      break;
  }
  return layout;
}

}  // namespace reefdesk::memories
