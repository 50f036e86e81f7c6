#pragma once

#include <QByteArray>
#include <QString>

/// The path of a file made by scripts/make-container-fixture.py.
QString CipherFixturePath(const char* name);

/// The bytes of such a file; a missing fixture fails the running test.
QByteArray CipherFixture(const char* name);
