// The controller's agenda on its data items: the entries of Agenda with
// their messages in MessaggiAgendaStruct. Day numbers are read and written
// raw only inside a switch of the date conversion (which other items share),
// and as dates through it otherwise.
#pragma once

#include <QString>

#include "agenda_rules.h"
#include "date_time_serial.h"

namespace reefdesk {

class TBaseTransformation;
class TMsBaseData;

class TAgendaEntries {
 public:
  TAgendaEntries(TMsBaseData& agenda, TMsBaseData& messages, TBaseTransformation* dateConversion)
      : FAgenda(agenda), FMessages(messages), FDateConversion(dateConversion) {}

  // The entries the controller's table holds; 0 when it was not read.
  int Count();
  // An entry as stored, its day number raw.
  agenda::TAgendaRecord Record(int entry);
  // An entry's due date, the day number through the date conversion.
  TDateTime Date(int entry);
  QString Message(int entry);
  // The first free entry; -1 when the agenda is full.
  int FirstFree();
  // The entry becomes free.
  void Free(int entry);
  // Every field of one entry and its message into another.
  void Copy(int from, int to);
  // Writes an accepted entry: the date, the minute, the message, then the
  // period, each as it is set.
  void Write(int entry, const agenda::TAgendaWrite& values);

 private:
  TMsBaseData& FAgenda;
  TMsBaseData& FMessages;
  TBaseTransformation* FDateConversion;
};

}  // namespace reefdesk
