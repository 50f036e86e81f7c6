/*
 * Pairs file probes with connected probes and carries each pair out on the sensor table. Both
 * lists are filled first; MatchUniqueKinds then takes the clear cases, and MakeModel with
 * MatchChosen handles what the user decides. Both ways end in Match, which erases the two probes,
 * so list positions shift after every pair while Ids stay valid.
 */
#include "probe_mapping.h"

#include <algorithm>

#include "custom_node_text.h"

namespace reefdesk::files {

namespace {

constexpr int kKinds = 32;

}  // namespace

void TProbeMapping::AddFileProbes(int errorIndex, const QDomElement& customData) {
  for (QDomElement child = customData.firstChildElement(); !child.isNull();
       child = child.nextSiblingElement()) {
    bool malformed = false;
    const std::optional<int> type = ChildInteger(child, QStringLiteral("Type"), malformed);
    const std::optional<int> index = ChildInteger(child, QStringLiteral("Index"), malformed);
    const std::optional<int> probe = ChildInteger(child, QStringLiteral("ProbeIndex"), malformed);
    if (!type || !index || !probe) continue;
    // The child's Index becomes Definition, the table position the probe is to have, while
    // ProbeIndex goes into Probe.
    FFile.push_back({FNextId++, errorIndex, *type, *probe, *index,
                     child.firstChildElement(QStringLiteral("Name")).text()});
  }
}

void TProbeMapping::AddConnectedProbe(TDataSonda probe) {
  // Overwrites any Id the caller set. File and connected probes draw from one counter, so an Id
  // occurs once across both lists.
  probe.Id = FNextId++;
  FConnected.push_back(std::move(probe));
}

bool TProbeMapping::Pairable(const TDataSonda& file) {
  return file.Definition >= 0 && file.Definition < FTable.Entries();
}

void TProbeMapping::Match(std::size_t file, std::size_t connected) {
  const TDataSonda f = FFile[file];
  const TDataSonda c = FConnected[connected];
  if (c.Definition != f.Definition) {
    FTable.Exchange(c.Definition, f.Definition);
    // The probe whose entry stood at the file's position now lies where the
    // connected probe's entry was.
    for (TDataSonda& other : FConnected) {
      // Keeps the remaining records in step with the table. With the connected probe at 2, another
      // at 5 and a file probe for 5, the entries swap and the other record changes from 5 to 2;
      // otherwise its own later pairing would move the wrong entry.
      if (other.Definition == f.Definition) {
        other.Definition = c.Definition;
        break;
      }
    }
  }
  // Naming has to follow the exchange: only then does this position hold the connected probe's
  // entry.
  FTable.Name(f.Definition, f.Name);
  FFile.erase(FFile.begin() + static_cast<std::ptrdiff_t>(file));
  FConnected.erase(FConnected.begin() + static_cast<std::ptrdiff_t>(connected));
}

void TProbeMapping::MatchUniqueKinds() {
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto ofKind = [kind](const TDataSonda& probe) { return probe.Type == kind; };
    if (std::count_if(FFile.begin(), FFile.end(), ofKind) != 1 ||
        std::count_if(FConnected.begin(), FConnected.end(), ofKind) != 1) {
      continue;
    }
    const auto file = std::find_if(FFile.begin(), FFile.end(), ofKind);
    const auto connected = std::find_if(FConnected.begin(), FConnected.end(), ofKind);
    if (connected->Definition < 0 || !Pairable(*file)) continue;
    Match(static_cast<std::size_t>(file - FFile.begin()),
          static_cast<std::size_t>(connected - FConnected.begin()));
  }
}

TPairingModel TProbeMapping::MakeModel(const TProbeText& rowKey, const TProbeText& choiceText) {
  const auto kind = [](const std::vector<TDataSonda>& probes, int id) {
    for (const TDataSonda& probe : probes)
      if (probe.Id == id) return probe.Type;
    return -1;
  };
  // The test captures this and looks the Ids up at each call, so the model must not outlive the
  // mapping.
  TPairingModel model(
      [this, kind](int row, int choice) { return kind(FFile, choice) == kind(FConnected, row); });
  for (const TDataSonda& file : FFile) {
    if (Pairable(file)) model.AddChoice(choiceText(file), file.Id);
  }
  for (const TDataSonda& connected : FConnected) {
    if (connected.Definition >= 0 && connected.Definition < FTable.Entries()) {
      model.AddRow(rowKey(connected), connected.Id);
    }
  }
  return model;
}

void TProbeMapping::MatchChosen(const TPairingModel& model) {
  const auto position = [](const std::vector<TDataSonda>& probes, int id) {
    const auto found = std::find_if(probes.begin(), probes.end(),
                                    [id](const TDataSonda& probe) { return probe.Id == id; });
    return found == probes.end() ? std::ptrdiff_t{-1} : found - probes.begin();
  };
  // Positions are searched again for each pair because Match erases from both lists.
  for (const auto& [row, choice] : model.Pairs()) {
    const std::ptrdiff_t file = position(FFile, choice);
    const std::ptrdiff_t connected = position(FConnected, row);
    // A probe that was paired after the model was built is no longer in its list, and its pair is
    // passed over.
    if (file < 0 || connected < 0) continue;
    Match(static_cast<std::size_t>(file), static_cast<std::size_t>(connected));
  }
}

}  // namespace reefdesk::files
