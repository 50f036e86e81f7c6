// The e-mail texts between the program's Unicode and the entries of the
// module's flash: line ends, the split of a text into entries, the encoding
// of one entry (cut to fit) and its strict decoding.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "mail_text_layout.h"

namespace reefdesk::memories {

// Every LF not preceded by CR gets a CR before it.
QString NormaliseLineEnds(const QString& text);

// The entries a text fills: with one entry the whole text; with more, one
// line (up to CR LF) each, lines beyond the last entry dropped and entries
// beyond the last line empty. Always `count` entries.
QStringList SplitMailEntries(const QString& text, int count);

// An entry as it goes into the flash: its bytes (without the closing 0) and
// the part of the entry they hold.
struct TStoredMailEntry {
  QByteArray Bytes;
  QString Text;
};

// Encodes entry; while the bytes are longer than capacity, the entry loses
// its last character (a whole character, never half of a surrogate pair).
TStoredMailEntry EncodeMailEntry(const QString& entry, TMailTextEncoding encoding, int capacity);

// The text of an entry's bytes as read (without the closing 0). An encoded
// word or Base64 that does not decode stays as it is; bytes that are not
// UTF-8 give the empty text.
QString DecodeMailEntry(QByteArrayView raw, TMailTextEncoding encoding);

// Strict UTF-8: nothing for bytes that are not UTF-8.
std::optional<QString> DecodeUtf8(QByteArrayView bytes);

// Whether an entry read with these first bytes ends the text: the empty
// entry (a 0 first) and erased flash (0xFF first).
bool EndsMailText(QByteArrayView raw);

// The text of the entries read or stored, each entry after the first behind
// a CR LF: the text as it reads back.
QString JoinMailEntries(const QStringList& entries);

}  // namespace reefdesk::memories
