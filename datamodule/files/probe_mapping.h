// Mapping the probes of a configuration file's sensor units onto the
// connected probes when the units themselves do not pair: a connected
// probe's entry of the sensor table moves to the position its file probe
// had, and takes the file probe's name. Probes of a kind that is unique on
// both sides pair by themselves; the rest the user pairs.
#pragma once

#include <QDomElement>
#include <QString>
#include <functional>
#include <vector>

#include "pairing_model.h"

namespace reefdesk::files {

// One probe, of the file or of a connected unit.
struct TDataSonda {
  int Id = 0;           // the record's own number within its mapping
  int ErrorIndex = 0;   // the owning entry's position in the error list
  int Type = 0;         // sensor kind
  int Probe = 0;        // probe number on its unit
  int Definition = -1;  // entry of the sensor table; -1 when none
  QString Name;
};

// Where a probe mapping acts on the controller.
class TProbeTable {
 public:
  virtual ~TProbeTable() = default;
  virtual int Entries() = 0;
  virtual void Exchange(int a, int b) = 0;
  // Names the probe that entry describes.
  virtual void Name(int entry, const QString& name) = 0;
};

class TProbeMapping {
 public:
  explicit TProbeMapping(TProbeTable& table) : FTable(table) {}

  // The file unit's probes from its "CustomData": one per child carrying
  // "Type", "Index" and "ProbeIndex" as numbers; others are skipped.
  void AddFileProbes(int errorIndex, const QDomElement& customData);
  void AddConnectedProbe(TDataSonda probe);

  const std::vector<TDataSonda>& FileProbes() const { return FFile; }
  const std::vector<TDataSonda>& ConnectedProbes() const { return FConnected; }

  // For every kind 0..31 with exactly one file and one connected probe, the
  // connected one having an entry: pairs them.
  void MatchUniqueKinds();

  // A model whose rows are the connected probes with an entry and whose
  // choices are the file probes that can be paired, offered to rows of
  // their kind; sources are the probes' Ids.
  using TProbeText = std::function<QString(const TDataSonda&)>;
  TPairingModel MakeModel(const TProbeText& rowKey, const TProbeText& choiceText);
  // Pairs what the model's rows chose, in row order.
  void MatchChosen(const TPairingModel& model);

 private:
  // A file probe can be paired when the entry it names lies in the table.
  bool Pairable(const TDataSonda& file);
  // Moves the connected probe's entry to the file probe's position, names
  // it and removes both probes.
  void Match(std::size_t file, std::size_t connected);

  TProbeTable& FTable;
  std::vector<TDataSonda> FFile;
  std::vector<TDataSonda> FConnected;
  int FNextId = 0;
};

}  // namespace reefdesk::files
