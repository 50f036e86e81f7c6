// What the pairing of a kind's file units with its connected units reads
// from a file unit's "CustomData", and when a file unit's size fits a
// connected unit.
#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace reefdesk::files {

// A file unit as its "CustomData" describes it.
struct TFileUnit {
  std::optional<int> Index;  // none when missing or not a number
  bool HasNames = false;
  QString FirstName;  // the text of the first child of "Names"
  // The kind's size elements in order; none for one missing or malformed.
  std::vector<std::optional<int>> Sizes;
};

TFileUnit ReadFileUnit(const QDomElement& customData, const QStringList& sizeElements);

// How a file unit's sizes must agree with a connected unit's.
enum class TSizeRule { AllEqual, AnyEqual };

// Every size of the file unit is known and they agree by the rule.
bool SizeFits(const std::vector<std::optional<int>>& file, const std::vector<int>& connected,
              TSizeRule rule);

}  // namespace reefdesk::files
