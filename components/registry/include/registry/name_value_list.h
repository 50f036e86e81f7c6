// An ordered list of name=value lines whose names compare without regard to
// case; the first line of a name counts. Unlike the platform's string lists,
// an empty value is a value: assigning it keeps the line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class NameValueList {
 public:
  using Line = std::pair<QString, QString>;

  // Lines as "name=value": the name is the text before the first "=".
  // Lines without "=" are left out.
  static NameValueList fromLines(const QStringList& lines);
  QStringList lines() const;

  const QList<Line>& entries() const { return lines_; }

  std::optional<QString> value(const QString& name) const;
  // Replaces the value of the name's first line, or appends a line.
  void set(const QString& name, const QString& value);
  // Removes the name's first line; false when there is none.
  bool remove(const QString& name);
  int count() const { return static_cast<int>(lines_.size()); }

 private:
  QList<Line> lines_;
};
