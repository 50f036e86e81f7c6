// The data module's mail texts: read from and written to the Ethernet
// module's external flash through the memory handler's stream.
#include "hydro_data_module.h"
#include "mail_text_codec.h"
#include "memory_transfer.h"

namespace reefdesk {

namespace {

using memories::TMailTextLayout;

// The bytes of the entry at the stream's position: up to length bytes, up to
// a 0 (not part of the entry) or a 0xFF (part of it, erased flash).
QByteArray ReadMailEntry(TExtMemoryHandler& memory, int length) {
  QByteArray raw;
  unsigned char byte = 0;
  while (raw.size() < length && memory.ReadByte(byte)) {
    if (byte == 0) break;
    raw.append(static_cast<char>(byte));
    if (byte == 0xFF) break;
  }
  return raw;
}

}  // namespace

TMailTextLayout THydroDataModule::GetMailTextLayout(int text) {
  const bool periodicMail = text == memories::mtSubjectPeriodic && PeriodicMailData->GetDefined();
  return memories::MailTextLayout(text, FExtMemoryHandler->GetBytesPerPage(), periodicMail);
}

std::optional<QString> THydroDataModule::ReadMailText(int text) {
  const TMailTextLayout layout = GetMailTextLayout(text);
  if (!layout.Exists()) return QString();
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted()) return std::nullopt;
  TExtMemoryHandler& memory = *FExtMemoryHandler;
  memory.SetActive(true);
  QStringList entries;
  for (int k = 0; k < layout.EntryCount && memory.GetLastError() == emeNone; ++k) {
    memory.Seek(layout.EntryAddress(k));
    const QByteArray raw = ReadMailEntry(memory, layout.EntryLength);
    if (memory.GetLastError() != emeNone) break;
    entries.append(memories::DecodeMailEntry(raw, layout.Encoding));
    if (memories::EndsMailText(raw)) break;
  }
  memory.SetActive(false);
  if (memory.GetLastError() != emeNone) return std::nullopt;
  return memories::JoinMailEntries(entries);
}

bool THydroDataModule::WriteMailText(int text, const QString& value) {
  const QString normalised = memories::NormaliseLineEnds(value);
  const TMailTextLayout layout = GetMailTextLayout(text);
  if (!layout.Exists()) return false;
  const memories::TMemoryTransfer transfer(FMemoryTransferRunning);
  if (!transfer.Granted()) return false;
  TExtMemoryHandler& memory = *FExtMemoryHandler;
  memory.SetActive(true);
  // What reads back: the entries as cut, up to the first empty one.
  QStringList stored;
  bool textEnded = false;
  const QStringList entries = memories::SplitMailEntries(normalised, layout.EntryCount);
  for (int k = 0; k < layout.EntryCount && memory.GetLastError() == emeNone; ++k) {
    const memories::TStoredMailEntry entry =
        memories::EncodeMailEntry(entries[k], layout.Encoding, layout.EntryCapacity());
    memory.Seek(layout.EntryAddress(k));
    if (!entry.Bytes.isEmpty())
      memory.Write(reinterpret_cast<const unsigned char*>(entry.Bytes.constData()),
                   static_cast<int>(entry.Bytes.size()));
    memory.WriteByte(0);
    if (!textEnded) {
      stored.append(entry.Text);
      textEnded = entry.Bytes.isEmpty();
    }
  }
  // Closing commits the last page: only then is the text in the flash.
  memory.SetActive(false);
  if (memory.GetLastError() != emeNone) return false;
  FMailTexts[static_cast<std::size_t>(text)] = memories::JoinMailEntries(stored);
  return true;
}

}  // namespace reefdesk
