/*
 * Reads and writes agenda entries across two tables that share one entry index, one for day,
 * minute and repetition, the other for the message. The day passes through a date conversion
 * unless a scoped switch turns that off: Record, Free and Copy work on the raw number, Date and
 * Write on dates. Messages are held as ANSI bytes and converted when read or written as text.
 */
#include "agenda_entries.h"

#include "data_dictionary.h"
#include "datamodel/data_item.h"
#include "datamodel/transformation_switch.h"
#include "loaded_table.h"
#include "platform/ansitext/ansi_text.h"

namespace reefdesk {

namespace {

using dictionary::fieldIndex;
using dictionary::ItemId;

constexpr int kDay = fieldIndex(ItemId::Agenda, "Data");
constexpr int kMinute = fieldIndex(ItemId::Agenda, "Minuto");
constexpr int kRepetition = fieldIndex(ItemId::Agenda, "Ripetizione");
constexpr int kMessage = fieldIndex(ItemId::MessaggiAgendaStruct, "Messaggio");

}  // namespace

int TAgendaEntries::Count() { return LoadedElementCount(FAgenda); }

agenda::TAgendaRecord TAgendaEntries::Record(int entry) {
  const TTransformationSwitch raw(FDateConversion, false);
  return {static_cast<int>(FAgenda.GetVectorField(entry, kDay)),
          static_cast<int>(FAgenda.GetVectorField(entry, kMinute)),
          static_cast<int>(FAgenda.GetVectorField(entry, kRepetition))};
}

TDateTime TAgendaEntries::Date(int entry) { return FAgenda.GetVectorField(entry, kDay); }

QString TAgendaEntries::Message(int entry) {
  return AnsiToText(FMessages.GetStringInStruct(kMessage, entry, -1));
}

int TAgendaEntries::FirstFree() {
  const int count = Count();
  for (int entry = 0; entry < count; ++entry)
    if (agenda::IsFree(Record(entry))) return entry;
  return -1;
}

void TAgendaEntries::Free(int entry) {
  // Raw, so that 0 is stored as the day number that marks a free entry and not converted as a
  // date. Minute, repetition and message keep their old values.
  const TTransformationSwitch raw(FDateConversion, false);
  FAgenda.SetVectorField(entry, kDay, 0);
}

void TAgendaEntries::Copy(int from, int to) {
  {
    // Reading and writing both run raw, so the day number is carried over unchanged; the inner
    // block ends the switch before the message is copied.
    const TTransformationSwitch raw(FDateConversion, false);
    const int fields = FAgenda.GetStructureData() ? FAgenda.GetStructureData()->Count() : 0;
    for (int field = 0; field < fields; ++field)
      FAgenda.SetVectorField(to, field, FAgenda.GetVectorField(from, field));
  }
  FMessages.SetStringInStruct(FMessages.GetStringInStruct(kMessage, from, -1), kMessage, to, -1);
}

void TAgendaEntries::Write(int entry, const agenda::TAgendaWrite& values) {
  FAgenda.SetVectorField(entry, kDay, values.Date);
  FAgenda.SetVectorField(entry, kMinute, values.Minute);
  FMessages.SetStringInStruct(TextToAnsi(values.Message), kMessage, entry, -1);
  FAgenda.SetVectorField(entry, kRepetition, values.Repetition);
}

}  // namespace reefdesk
