/*
 * Translates between the two stored bytes and the dialog's choice. InitialChoice unpacks the bytes
 * into list positions, and Uscita and Programma pack an edited choice again. The packing expects a
 * choice that IsComplete has accepted.
 */
#include "sensor_outlet_model.h"

#include "output_reference.h"
#include "sensor_program_bits.h"

namespace reefdesk {

using namespace encodings;

QString ElementCaption(const QString& caption, const QString& name) {
  return name == caption ? caption : caption + QStringLiteral(" - ") + name;
}

QString OutletCaption(int outlet, const QString& name) {
  return ElementCaption(QString(QChar(QLatin1Char('A').unicode() + outlet)), name);
}

TSensorOutletModel::TSensorOutletModel(std::vector<TOutletUnit> units, int program, bool measuring)
    : FUnits(std::move(units)), FProgram(program), FMeasuring(measuring) {}

TOutletChoice TSensorOutletModel::InitialChoice(int programma, int uscita, int programCount) const {
  TOutletChoice choice;
  if (OutletProgram(programma) >= programCount) return choice;
  const int entry = encodings::OutputReferenceUnit(static_cast<std::uint8_t>(uscita));
  // The byte holds an entry number but the choice a list position; an entry that is not listed
  // leaves Unit at 0.
  for (std::size_t unit = 0; unit < FUnits.size(); ++unit)
    if (FUnits[unit].Entry == entry) choice.Unit = static_cast<int>(unit);
  choice.Outlet = encodings::OutputReferenceOutput(static_cast<std::uint8_t>(uscita));
  choice.SwitchItem = (programma & kSwitchOn) ? 1 : 0;
  choice.ActionItem = (programma & kAboveReference) ? 1 : 0;
  return choice;
}

bool TSensorOutletModel::IsComplete(const TOutletChoice& choice) const {
  return choice.Unit >= 0 && choice.Unit < static_cast<int>(FUnits.size()) && choice.Outlet >= 0 &&
         choice.Outlet <
             static_cast<int>(FUnits[static_cast<std::size_t>(choice.Unit)].Outlets.size());
}

std::uint8_t TSensorOutletModel::Uscita(const TOutletChoice& choice) const {
  // at throws for a unit outside the list, so check IsComplete first.
  const int entry = FUnits.at(static_cast<std::size_t>(choice.Unit)).Entry;
  return MakeOutputReference(entry, choice.Outlet);
}

std::uint8_t TSensorOutletModel::Programma(const TOutletChoice& choice) const {
  // The programme comes from the constructor. Programme 5, switched on and above the reference,
  // gives 5 + 128 + 64 = 197; without measuring, ActionItem is ignored and it is 133.
  int programma = FProgram;
  if (choice.SwitchItem == 1) programma |= kSwitchOn;
  if (FMeasuring && choice.ActionItem == 1) programma |= kAboveReference;
  return static_cast<std::uint8_t>(programma);
}

}  // namespace reefdesk
