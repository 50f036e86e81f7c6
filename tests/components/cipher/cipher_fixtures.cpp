/*
 * Gives the cipher tests their files and an in-memory way to run the stream decipher, returning
 * its result code together with whatever was written.
 */
#include "tests/components/cipher/cipher_fixtures.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

QString CipherFixturePath(const char* name) {
  return QStringLiteral(CIPHER_FIXTURE_DIR "/") + QString::fromUtf8(name);
}

QByteArray CipherFixture(const char* name) {
  QFile file(CipherFixturePath(name));
  // ADD_FAILURE marks the test failed but lets it run on with empty bytes, as gtest's fatal
  // assertions cannot be used in a function that returns a value.
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "missing fixture " << name;
    return {};
  }
  return file.readAll();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed ASSERT leaves only this function; the caller carries on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

CipherRun Decipher(const QByteArray& container) {
  QBuffer input;
  input.setData(container);
  input.open(QIODevice::ReadOnly);
  QBuffer output;
  output.open(QIODevice::WriteOnly);
  const KryCrypt::Result result = KryCrypt::DecryptStream(&input, &output);
  return {result, output.data()};
}
