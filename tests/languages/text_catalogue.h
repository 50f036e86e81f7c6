// The text catalogue as the tests read it: each text number's wordings,
// Italian then English, with "\n" turned into a line break.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <map>

inline std::map<int, QStringList> ReadTextCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  std::map<int, QStringList> rows;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList fields = line.split(u'\t');
    rows[fields[0].toInt()] = fields.mid(2).replaceInStrings("\\n", "\n");
  }
  return rows;
}
