#pragma once

#include <QByteArray>
#include <QString>

#include "components/cipher/kry_crypt.h"

/// The path of a file made by scripts/make-container-fixture.py.
QString CipherFixturePath(const char* name);

/// The bytes of such a file; a missing fixture fails the running test.
QByteArray CipherFixture(const char* name);

/// The bytes of any file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

/// Writes bytes to a file as they are; a failure fails the running test.
void WriteRaw(const QString& path, const QByteArray& bytes);

/// What DecryptStream made of a container held in memory.
struct CipherRun {
  KryCrypt::Result result;
  QByteArray output;
};
CipherRun Decipher(const QByteArray& container);
