// Where the Ethernet module keeps its nine e-mail texts in its external flash
// and how each is encoded there. Addresses are linear addresses of the
// external memory stream; P is its page size.
#pragma once

namespace reefdesk::memories {

// The nine texts, by number.
enum TMailText : int {
  mtSender = 0,
  mtRecipients = 1,
  mtSubjectStartAlarm = 2,
  mtSubjectEndAlarm = 3,
  mtTextStartAlarm = 4,
  mtTextEndAlarm = 5,
  mtUserName = 6,
  mtPassword = 7,
  mtSubjectPeriodic = 8,
};
constexpr int kMailTextCount = 9;

// How an entry's UTF-8 bytes are stored.
enum class TMailTextEncoding {
  Utf8,         // as they are
  EncodedWord,  // "=?UTF-8?B?" + Base64 + "?=" when the entry is not plain ASCII
  Base64,       // always Base64
};

struct TMailTextLayout {
  int FirstAddress = 0;
  int EntryLength = 0;  // 0: no such text
  int EntryCount = 1;
  int EntrySpacing = 0;
  TMailTextEncoding Encoding = TMailTextEncoding::Utf8;

  bool Exists() const { return EntryLength > 0; }
  int EntryAddress(int entry) const { return FirstAddress + entry * EntrySpacing; }
  // Stored bytes an entry holds: one byte is left for its closing 0.
  int EntryCapacity() const { return EntryLength - 1; }
};

// The layout of text `text` for a flash of `pageSize` bytes a page; text 8
// exists only when the module has its periodic mail (`hasPeriodicMail`).
// Any other number, or a page size below 2, gives a length of 0.
TMailTextLayout MailTextLayout(int text, int pageSize, bool hasPeriodicMail);

}  // namespace reefdesk::memories
