// TExtMemoryHandler: the Ethernet module's paged external flash as one byte
// stream with a linear address. The module does not map that flash into data
// items; command 16 loads one page into the module's page buffer, reads or
// writes packets of the buffer and commits it back to the flash. The handler
// hides the pages: open, seek, read or write bytes, close. User-interface
// thread only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "components/component.h"
#include "ext_memory_commands.h"

namespace reefdesk {

class TMsDevice;

// The request that an OnMemoryAccess event reports.
using TMemoryAccessType = commands::ExtMemoryRequest;

// TExtMemoryHandler::GetLastError: the first failure since the stream was
// opened.
enum TExtMemoryError : int {
  emeNone = 0,
  emeNotConnected = 1,     // the bus is not connected
  emeWriteNotOpen = 3,     // write while the stream is closed
  emeBadArgument = 4,      // no buffer, a count below 1, a packet size out of range
  emeOutOfRange = 5,       // an address outside the memory, or its end reached
  emeReadNotOpen = 11,     // read while the stream is closed
  emeReplyLength = 12,     // a read packet came back with another length
  emeCommandFailed = 14,   // the bus command failed or no module is selected
  emeAborted = 15,         // the OnMemoryAccess handler asked to stop
  emeUnknownRequest = 18,  // a sub-request other than 0 to 3
};

class TExtMemoryHandler : public TComponent {
 public:
  // After each successful request: its kind, its packet size (0 for page
  // loads and commits) and an abort flag, preset false; set true to end the
  // transfer with emeAborted.
  using TMemoryAccessEvent = std::function<void(TMemoryAccessType, int, bool&)>;

  // Requests go to the selected instance of `ethernet`, the Ethernet-module
  // device; the bus is the connection of its data list.
  explicit TExtMemoryHandler(TMsDevice* ethernet, std::string name = "ExtMemoryHandler");
  ~TExtMemoryHandler() override;  // closes the stream

  // ---- Geometry ---------------------------------------------------------
  static constexpr int kChipNumber = 2;
  static constexpr int kPagesPerChip = 2048;
  static constexpr int kBytesPerPage = 264;
  int GetChipNumber() const { return kChipNumber; }
  int GetPagesPerChip() const { return kPagesPerChip; }
  int GetBytesPerPage() const { return kBytesPerPage; }
  // Pages at the start of chip 0 outside the linear address space.
  int GetReservedPages() const { return FReservedPages; }
  // Only while the stream is closed, and for 0 to all pages but one.
  void SetReservedPages(int pages);
  // The largest packet of one read or write request.
  int GetMaxPacketSize() const { return FMaxPacketSize; }
  // Kept within 1 and the largest packet one frame carries.
  void SetMaxPacketSize(int size);
  // The last linear address.
  int GetMaxAddress() const;

  TMemoryAccessEvent OnMemoryAccess;

  // ---- The stream -------------------------------------------------------
  bool GetActive() const { return FActive; }
  // Opening clears the error; closing sends the bytes still to be written
  // and commits the page they went to.
  void SetActive(bool active);
  void Seek(int address);
  // While writing, the address of the next byte; while reading, the address
  // after the bytes read ahead.
  int GetPosition() const;
  bool Read(unsigned char* buffer, int count);
  bool ReadByte(unsigned char& byte);
  bool Write(const unsigned char* bytes, int count);
  bool WriteByte(unsigned char byte);
  int GetLastError() const { return FLastError; }

  // One command-16 exchange at the current position: `request` 0 to 3,
  // `count` the packet size of reads and writes (a write sends the first
  // `count` bytes held for writing).
  bool PageRequest(int request, int count);

 protected:
  void Notification(TComponent* removed) override;

 private:
  // Records code unless an earlier failure is recorded.
  void SetError(int code);
  bool IsBusConnected();
  // No failure recorded and the bus connected (else emeNotConnected).
  bool ReadyForTraffic();
  // The command at the current position; nothing for a packet size that no
  // frame or packet buffer holds.
  std::optional<commands::CommandRequest> BuildRequest(TMemoryAccessType type, int count) const;
  // Ready for traffic and the stream open (else notOpen).
  bool ReadyWhileOpen(TExtMemoryError notOpen);
  // Ready while open, with bytes to move (else emeBadArgument).
  bool StartTransfer(const unsigned char* bytes, int count, TExtMemoryError notOpen);
  // Sends request to the selected module. The reply's length as the unit
  // sent it, its first bytes (up to the capacity) in reply; nothing when the
  // exchange failed.
  std::optional<int> Exchange(const commands::CommandRequest& request,
                              std::vector<unsigned char>& reply);
  bool DoMemoryAccess(TMemoryAccessType type, int count);
  bool LoadPage();
  bool ReadPacket(int count);
  bool WritePending();
  // Sends the bytes waiting to be written, drops bytes read ahead and
  // commits the page when it was written.
  bool Flush();
  // Moves on by count bytes; past a page end to the next page, past the end
  // of the memory back to the first usable page with emeOutOfRange.
  bool MovePosition(int count);
  void DropPendingBytes();

  TMsDevice* FEthernet;
  int FReservedPages = 1;
  int FMaxPacketSize = 132;

  int FChip = 0;
  int FPage = 0;  // within the chip; the reserved pages are counted
  int FOffset = 0;
  bool FPageLoaded = false;
  bool FActive = false;
  bool FPageDirty = false;  // a packet was written since the last commit
  // Bytes read ahead and not yet taken, or bytes not yet sent for writing.
  std::array<unsigned char, commands::kMaxExtMemoryPacket> FPacket{};
  int FPendingCount = 0;
  bool FPendingReadAhead = false;
  int FLastError = emeNone;
};

}  // namespace reefdesk
