// The model of the outlet dialog of a sensor output programme (an entry of
// UsciteProgrammiSensori): the power units it offers with their outlets, the
// choice it starts from, and the two bytes it stores. Programma holds the
// programme in bits 0-5, bit 6 acting above the reference (measuring sensors
// only) and bit 7 switching the outlet on; Uscita the unit's entry x 16 plus
// the outlet.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace reefdesk {

// A power unit the dialog lists: its entry in DefinizioneCiabatte, caption
// and outlets' captions.
struct TOutletUnit {
  int Entry = 0;
  QString Caption;
  std::vector<QString> Outlets;
};

// The choice of the dialog: a listed unit (its position), an outlet, and the
// two activation items (0 or 1).
struct TOutletChoice {
  int Unit = 0;
  int Outlet = 0;
  int SwitchItem = 0;  // ComboLivello: 0 off, 1 on
  int ActionItem = 0;  // ComboAttivazione: 0 below, 1 above the reference
};

// An element's caption (an outlet's letter, "P1", a channel's text and
// number), and " - " with its name when the name differs from it.
QString ElementCaption(const QString& caption, const QString& name);
// An outlet's caption: its letter, and " - " with its name when it has a name
// of its own.
QString OutletCaption(int outlet, const QString& name);

class TSensorOutletModel {
 public:
  TSensorOutletModel(std::vector<TOutletUnit> units, int program, bool measuring);

  const std::vector<TOutletUnit>& Units() const { return FUnits; }
  bool Measuring() const { return FMeasuring; }
  // Without a listed unit nothing can be stored.
  bool HasUnits() const { return !FUnits.empty(); }

  // The choice an entry starts from: an entry in use (bits 0-5 below the
  // programme count) shows its unit, outlet and bits; any other the first
  // unit, outlet A, both items 0.
  TOutletChoice InitialChoice(int programma, int uscita, int programCount) const;

  // Whether the choice names a listed unit and one of its outlets.
  bool IsComplete(const TOutletChoice& choice) const;
  // The bytes stored for a complete choice.
  std::uint8_t Uscita(const TOutletChoice& choice) const;
  std::uint8_t Programma(const TOutletChoice& choice) const;

 private:
  std::vector<TOutletUnit> FUnits;
  int FProgram;
  bool FMeasuring;
};

}  // namespace reefdesk
