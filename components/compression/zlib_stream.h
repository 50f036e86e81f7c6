#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Deflates the data into one zlib stream: zlib header, deflate data at zlib's
/// default level, Adler-32. (Not qCompress, which puts a length before it.)
QByteArray DeflateZlib(QByteArrayView data);

/// The most bytes a zlib stream of data that inflates to size bytes needs when
/// DeflateZlib made it.
qsizetype DeflatedSizeBound(qsizetype size);

enum class InflateStatus {
  Ok,
  Corrupt,   ///< not a zlib stream, damaged, or cut short
  TooLarge,  ///< it inflates to more than the allowed size
};

struct InflateResult {
  InflateStatus status;
  QByteArray data;  ///< the inflated bytes; empty unless status is Ok
};

/// Inflates one zlib stream, allowing at most maxSize inflated bytes, so that a
/// small stream that inflates to gigabytes fails cleanly. Bytes after the end of
/// the stream are ignored.
InflateResult InflateZlib(QByteArrayView stream, qsizetype maxSize);
