// The mail texts' layout in the flash, their split into entries, the
// encoding of an entry cut to fit, and the strict decoding of what is read.
#include <gmock/gmock.h>

#include <QStringList>

#include "base64_text.h"
#include "mail_text_codec.h"
#include "mail_text_layout.h"

namespace reefdesk::memories {
namespace {

using ::testing::ElementsAre;

// Page size in bytes that the layout cases are worked out for. Each address in the table is a
// multiple of half a page: the password's 396 is 1.5 * 264, the recipients' 3168 is 12 * 264.
constexpr int P = 264;

TEST(MailTextLayoutTest, TheNineAreasFollowThePageSize) {
  const struct {
    int text;
    int first, length, count, spacing;
    TMailTextEncoding encoding;
  } cases[] = {
      {mtSender, 0, P, 1, 0, TMailTextEncoding::Utf8},
      {mtRecipients, 3168, P, 20, P, TMailTextEncoding::Utf8},
      {mtSubjectStartAlarm, 528, P, 1, 0, TMailTextEncoding::EncodedWord},
      {mtSubjectEndAlarm, 792, P, 1, 0, TMailTextEncoding::EncodedWord},
      {mtTextStartAlarm, 1056, 4 * P, 1, 0, TMailTextEncoding::Utf8},
      {mtTextEndAlarm, 2112, 4 * P, 1, 0, TMailTextEncoding::Utf8},
      {mtUserName, 264, 132, 1, 0, TMailTextEncoding::Base64},
      {mtPassword, 396, 132, 1, 0, TMailTextEncoding::Base64},
      {mtSubjectPeriodic, 8448, P, 1, 0, TMailTextEncoding::EncodedWord},
  };
  for (const auto& c : cases) {
    const TMailTextLayout layout = MailTextLayout(c.text, P, true);
    EXPECT_EQ(layout.FirstAddress, c.first) << c.text;
    EXPECT_EQ(layout.EntryLength, c.length) << c.text;
    EXPECT_EQ(layout.EntryCount, c.count) << c.text;
    EXPECT_EQ(layout.EntrySpacing, c.spacing) << c.text;
    EXPECT_EQ(layout.Encoding, c.encoding) << c.text;
  }
  // 3168 + 19 * 264 = 8184, so the twentieth entry ends right below the periodic subject at 8448.
  // One more entry or a wider spacing would run into that subject.
  EXPECT_EQ(MailTextLayout(mtRecipients, P, true).EntryAddress(19), 8184);  // its last byte 8447
}

// The sender's area starts at address 0, so a zero address cannot stand for a missing area.
// Exists() has to be asked, and it is false for an unknown number, a page size of 0, or text 8
// without the periodic mail.
TEST(MailTextLayoutTest, ThePeriodicSubjectNeedsThePeriodicMailAndOtherNumbersHaveNoArea) {
  EXPECT_FALSE(MailTextLayout(mtSubjectPeriodic, P, false).Exists());
  EXPECT_TRUE(MailTextLayout(mtSender, P, false).Exists());
  for (int text : {-1, 9, 100}) EXPECT_FALSE(MailTextLayout(text, P, true).Exists()) << text;
  EXPECT_FALSE(MailTextLayout(mtSender, 0, true).Exists());
}

TEST(MailTextCodecTest, LoneLineFeedsGetACarriageReturn) {
  // The line feed already behind a carriage return gets no second one, and the carriage return
  // alone before "d" stays as it is.
  EXPECT_EQ(NormaliseLineEnds("a\nb\r\nc\rd\n"), "a\r\nb\r\nc\rd\r\n");
  EXPECT_EQ(NormaliseLineEnds("\n\n"), "\r\n\r\n");
}

// The list has as many entries as asked for: short texts are filled up with empty ones, and a
// blank line keeps its place in the middle. With a single entry the text is not split, so its line
// breaks survive.
TEST(MailTextCodecTest, MoreEntriesTakeOneLineEachAndDropTheLinesBeyondTheLast) {
  EXPECT_THAT(SplitMailEntries("a\r\nb", 4), ElementsAre("a", "b", "", ""));
  EXPECT_THAT(SplitMailEntries("a\r\nb\r\nc", 2), ElementsAre("a", "b"));
  EXPECT_THAT(SplitMailEntries("a\r\n\r\nc", 3), ElementsAre("a", "", "c"));
  EXPECT_THAT(SplitMailEntries("one\r\ntext", 1), ElementsAre("one\r\ntext"));
}

// Plain ASCII such as "Alarm" goes into a subject without markers. "Città" is 6 bytes of UTF-8,
// hence 8 Base64 characters between the markers. An empty entry stays empty instead of becoming a
// pair of markers around nothing.
TEST(MailTextCodecTest, EachTextIsStoredInItsEncoding) {
  const struct {
    QString entry;
    TMailTextEncoding encoding;
    QByteArray bytes;
  } cases[] = {
      {"Alarm", TMailTextEncoding::EncodedWord, "Alarm"},
      {QString::fromUtf8("Città"), TMailTextEncoding::EncodedWord, "=?UTF-8?B?Q2l0dMOg?="},
      {QString::fromUtf8("Città"), TMailTextEncoding::Utf8, "Citt\xC3\xA0"},
      {"user", TMailTextEncoding::Base64, "dXNlcg=="},
      {"", TMailTextEncoding::Base64, ""},
      {"", TMailTextEncoding::EncodedWord, ""},
  };
  for (const auto& c : cases) {
    // 263 is a page less one byte, which leaves room for the closing 0.
    const TStoredMailEntry stored = EncodeMailEntry(c.entry, c.encoding, 263);
    EXPECT_EQ(stored.Bytes, c.bytes) << c.entry.toStdString();
    EXPECT_EQ(stored.Text, c.entry);
  }
}

TEST(MailTextCodecTest, AnEntryTooLongLosesWholeCharactersFromItsEnd) {
  // 130 two-byte letters and a four-byte one: 264 bytes of UTF-8.
  const QString accented = QString(130, QChar(u'è')) + QString::fromUtf8("🐠");
  // 130 * 2 + 4 = 264 is one byte over the limit. The fish takes two UTF-16 units in a QString, so
  // dropping a single unit would leave half a surrogate pair; dropping both leaves 260 bytes.
  TStoredMailEntry stored = EncodeMailEntry(accented, TMailTextEncoding::Utf8, 263);
  EXPECT_EQ(stored.Text, QString(130, QChar(u'è'))) << "the fish goes whole, not half of it";
  EXPECT_EQ(stored.Bytes.size(), 260);

  // As an encoded word each three bytes take four characters and the markers twelve.
  stored = EncodeMailEntry(QString(300, QChar(u'è')), TMailTextEncoding::EncodedWord, 263);
  // 263 - 12 leaves 251 characters, which is 62 whole groups of four, or 248. They carry 186
  // bytes, and that is 93 two-byte letters.
  EXPECT_LE(stored.Bytes.size(), 263);
  EXPECT_EQ(stored.Text, QString(93, QChar(u'è')));  // 186 bytes: 12 + 248 characters
  EXPECT_EQ(stored.Bytes, "=?UTF-8?B?" + EncodeBase64(stored.Text.toUtf8()) + "?=");

  // 131 characters hold 32 whole Base64 groups, so 96 bytes are kept and take 128 characters.
  stored = EncodeMailEntry(QString(200, QChar(u'x')), TMailTextEncoding::Base64, 131);
  EXPECT_EQ(stored.Text.size(), 96);
  EXPECT_EQ(stored.Bytes.size(), 128);

  // A very long body is cut at once, not one character at a time.
  stored = EncodeMailEntry(QString(1'000'000, QChar(u'a')), TMailTextEncoding::Utf8, 1055);
  EXPECT_EQ(stored.Text.size(), 1055);
}

TEST(MailTextCodecTest, AZeroCharacterEndsAPlainEntryAsItsZeroByteWould) {
  const QString entry = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
  // A plain entry is closed by a 0 in the flash, so what follows a zero character could not be
  // read back. Text is cut as well, to agree with the bytes. Base64 has no zero byte in its
  // alphabet, so there the whole entry survives.
  TStoredMailEntry stored = EncodeMailEntry(entry, TMailTextEncoding::Utf8, 263);
  EXPECT_EQ(stored.Bytes, "ab");
  EXPECT_EQ(stored.Text, "ab");
  stored = EncodeMailEntry(entry, TMailTextEncoding::Base64, 131);
  EXPECT_EQ(DecodeMailEntry(stored.Bytes, TMailTextEncoding::Base64), entry);
}

TEST(MailTextCodecTest, DecodingIsStrict) {
  const struct {
    QByteArray raw;
    TMailTextEncoding encoding;
    QString text;
  } cases[] = {
      {"=?UTF-8?B?Q2l0dMOg?=", TMailTextEncoding::EncodedWord, QString::fromUtf8("Città")},
      {"Plain subject", TMailTextEncoding::EncodedWord, "Plain subject"},
      // Bad Base64 inside the markers, or markers that leave no room, stay as read.
      {"=?UTF-8?B?Q2l0dMO?=", TMailTextEncoding::EncodedWord, "=?UTF-8?B?Q2l0dMO?="},
      {"=?UTF-8?B?Q2l0dMOg", TMailTextEncoding::EncodedWord, "=?UTF-8?B?Q2l0dMOg"},
      {"=?UTF-8?B?=", TMailTextEncoding::EncodedWord, "=?UTF-8?B?="},
      {"=?UTF-8?B?"
       "?=",
       TMailTextEncoding::EncodedWord, ""},
      {"dXNlcg==", TMailTextEncoding::Base64, "user"},
      {"dXNlcg", TMailTextEncoding::Base64, "dXNlcg"},
      {"dXNlcg=", TMailTextEncoding::Base64, "dXNlcg="},
      {"dXNlch==", TMailTextEncoding::Base64, "dXNlch=="},  // stray bits
      {"dX Nl", TMailTextEncoding::Base64, "dX Nl"},
      // Bytes that are not UTF-8 give the empty text, also behind Base64.
      {"Citt\xC3", TMailTextEncoding::Utf8, ""},
      {"Hello\xFF", TMailTextEncoding::Utf8, ""},
      {"\xC0\xAF", TMailTextEncoding::Utf8, ""},  // an overlong "/"
      {"/w==", TMailTextEncoding::Base64, ""},
      {"=?UTF-8?B?/w==?=", TMailTextEncoding::EncodedWord, ""},
  };
  for (const auto& c : cases) {
    const QString text = DecodeMailEntry(c.raw, c.encoding);
    EXPECT_EQ(text, c.text) << c.raw.toStdString();
    // A lenient UTF-8 conversion would put the replacement character in place of bad bytes, so its
    // absence shows that nothing was patched up.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << c.raw.toStdString();
  }
}

TEST(MailTextCodecTest, AnEmptyOrErasedEntryEndsTheText) {
  EXPECT_TRUE(EndsMailText(""));
  EXPECT_TRUE(EndsMailText("\xFF"));
  EXPECT_FALSE(EndsMailText("a\xFF"));
  // The line break goes between entries, so the empty closing entry leaves one at the end. A list
  // that fills its last entry therefore has none.
  EXPECT_EQ(JoinMailEntries({"a", "b", ""}), "a\r\nb\r\n");
  EXPECT_EQ(JoinMailEntries({""}), "");
}

}  // namespace
}  // namespace reefdesk::memories
