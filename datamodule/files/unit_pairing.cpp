/*
 * Reads a file unit's index, first name and sizes from its XML and compares such sizes with a
 * connected unit's.
 */
#include "unit_pairing.h"

#include "custom_node_text.h"

namespace reefdesk::files {

TFileUnit ReadFileUnit(const QDomElement& customData, const QStringList& sizeElements) {
  TFileUnit unit;
  bool malformed = false;
  unit.Index = ChildInteger(customData, QStringLiteral("Index"), malformed);
  const QDomElement names = customData.firstChildElement(QStringLiteral("Names"));
  unit.HasNames = !names.isNull();
  unit.FirstName = names.firstChildElement().text();
  for (const QString& element : sizeElements) {
    unit.Sizes.push_back(ChildInteger(customData, element, malformed));
  }
  return unit;
}

bool SizeFits(const std::vector<std::optional<int>>& file, const std::vector<int>& connected,
              TSizeRule rule) {
  // Without the check for empty lists, AllEqual would accept them, since all starts out true.
  if (file.size() != connected.size() || file.empty()) return false;
  bool all = true;
  bool any = false;
  for (std::size_t i = 0; i < file.size(); ++i) {
    // One unknown size refuses the unit even under AnyEqual. With all known, 4 and 8 against 4 and
    // 6 fit by AnyEqual but not by AllEqual.
    if (!file[i]) return false;
    const bool equal = *file[i] == connected[i];
    all = all && equal;
    any = any || equal;
  }
  return rule == TSizeRule::AllEqual ? all : any;
}

}  // namespace reefdesk::files
