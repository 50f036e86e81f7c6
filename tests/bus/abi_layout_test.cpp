// Pins the binary interface: every operation must sit in its vtable slot, so
// that a caller built separately from the library reaches the right code.
#include <krymsbus/krymsbus.h>

#include <gtest/gtest.h>

#include "vtable_slot.h"

namespace {

using krymsbus::TKryMSBus;
using krymsbus::TStream;
using krymsbus::TUpgradeCallBack;

using reefdesk::test::VtableSlotOf;

// One row of the table: the slot callers rely on, written by hand, beside the slot VtableSlotOf
// reports for the member.
struct SlotCase {
  const char* name;
  int expectedSlot;
  int actualSlot;
};

// Stringizes the member, so a failure names the operation: SLOT(12, SetBaudRate) pairs
// "SetBaudRate" and 12 with the slot of &TKryMSBus::SetBaudRate. The bare member name must denote
// a single function, so the overloaded UpgradeFirmware needs rows written out with a cast.
#define SLOT(n, member) \
  SlotCase { #member, n, VtableSlotOf(&TKryMSBus::member) }

// The two aliases differ only in the first parameter, char* or TStream*, and the casts use them to
// pick the overload for slot 54 and the one for slot 81.
TEST(BusAbi, EveryOperationSitsInItsSlot) {
  using FileUpgrade = int (TKryMSBus::*)(char*, bool, TUpgradeCallBack, void*) noexcept;
  using StreamUpgrade = int (TKryMSBus::*)(TStream*, bool, TUpgradeCallBack, void*) noexcept;
  // Slot numbers follow the order in which the interface declares its virtual functions. Rows may
  // move within this table without harm, since each carries its own number, but a function
  // inserted in the middle of the interface shifts those after it.
  const SlotCase table[] = {
      SLOT(0, IsPortOpen),
      SLOT(1, ConnectToBus),
      SLOT(2, DisconnectFromBus),
      SLOT(3, SendCommand),
      SLOT(4, ProbeCurrentDevice),
      SLOT(5, ReadDeviceInfo),
      SLOT(6, SetPort),
      SLOT(7, GetPort),
      SLOT(8, SetPortName),
      SLOT(9, GetPortName),
      SLOT(10, SetMaxPort),
      SLOT(11, GetMaxPort),
      SLOT(12, SetBaudRate),
      SLOT(13, GetBaudRate),
      SLOT(14, SetBootBaudRate),
      SLOT(15, GetBootBaudRate),
      SLOT(16, SetAnswerTimeout),
      SLOT(17, GetAnswerTimeout),
      SLOT(18, SetIntervalTimeout),
      SLOT(19, GetIntervalTimeout),
      SLOT(20, SetBootMode),
      SLOT(21, GetBootMode),
      SLOT(22, SetEcho),
      SLOT(23, GetEcho),
      SLOT(24, SetRetries),
      SLOT(25, GetRetries),
      SLOT(26, SetHostMode),
      SLOT(27, GetHostMode),
      SLOT(28, SetConnectionTimeout),
      SLOT(29, GetConnectionTimeout),
      SLOT(30, SetEnumerationAnswerDelay),
      SLOT(31, GetEnumerationAnswerDelay),
      SLOT(32, SetMaxSlaveAddress),
      SLOT(33, GetMaxSlaveAddress),
      SLOT(34, SetOwnDeviceInfo),
      SLOT(35, GetOwnDeviceInfo),
      SLOT(36, SetCurrentDeviceIndex),
      SLOT(37, GetCurrentDeviceIndex),
      SLOT(38, SelectDeviceByAddress),
      SLOT(39, GetCurrentDevice),
      SLOT(40, GetDeviceCount),
      SLOT(41, GetData),
      SLOT(42, SetData),
      SLOT(43, GetVector),
      SLOT(44, SetVector),
      SLOT(45, GetVectorElement),
      SLOT(46, SetVectorElement),
      SLOT(47, GetMatrixElement),
      SLOT(48, SetMatrixElement),
      SLOT(49, GetMatrixRow),
      SLOT(50, SetMatrixRow),
      SLOT(51, ReadBlock),
      SLOT(52, ReadByAddress),
      SLOT(53, WriteByAddress),
      SlotCase{"UpgradeFirmware(file)", 54,
               VtableSlotOf(static_cast<FileUpgrade>(&TKryMSBus::UpgradeFirmware))},
      SLOT(55, RegisterCallBack),
      SLOT(56, GetLastError),
      SLOT(57, ClearLastError),
      SLOT(58, Break),
      SLOT(59, OpenPort),
      SLOT(60, ClosePort),
      SLOT(61, SetCurrentDevice),
      SLOT(62, GetMasterDevice),
      SLOT(63, SetBootTime),
      SLOT(64, GetBootTime),
      SLOT(65, ChangeBaudRate),
      SLOT(66, GetBusConnected),
      SLOT(67, ReconnectMasterDevice),
      SLOT(68, StoreChanges),
      SLOT(69, SetBroadCastMode),
      SLOT(70, GetBroadCastMode),
      SLOT(71, SetMinSlaveAddress),
      SLOT(72, GetMinSlaveAddress),
      SLOT(73, FindPort),
      SLOT(74, FindPortAndConnect),
      SLOT(75, ResyncCurrentDevice),
      SLOT(76, EnumerateDevice),
      SLOT(77, DeleteCurrentDevice),
      SLOT(78, SetBootEcho),
      SLOT(79, GetBootEcho),
      SLOT(80, ChangeEchoMode),
      SlotCase{"UpgradeFirmware(stream)", 81,
               VtableSlotOf(static_cast<StreamUpgrade>(&TKryMSBus::UpgradeFirmware))},
      SLOT(82, SetEnumerationTimeout),
      SLOT(83, GetEnumerationTimeout),
      SLOT(84, SetAutoInsertEchoOnBoot),
      SLOT(85, GetAutoInsertEchoOnBoot),
  };
  // Slots 0 to 85 make 86 rows, so a row lost from the table stops the test here. An operation
  // appended to the interface needs its own row and a higher count.
  ASSERT_EQ(std::size(table), 86u);
  for (const SlotCase& slot : table) {
    // A mismatch does not end the loop, so one run lists every displaced operation. With a new
    // function inserted at slot 40, rows 40 to 85 would all be reported.
    EXPECT_EQ(slot.actualSlot, slot.expectedSlot) << slot.name;
  }
}

#undef SLOT

// A data member in the interface would make the object larger than one pointer and fail the size
// check.
TEST(BusAbi, NoDestructorEntryAndNoData) {
  // 86 slots and nothing else: the object is a bare vtable pointer.
  EXPECT_EQ(sizeof(TKryMSBus), sizeof(void*));
  // A virtual destructor would take vtable entries of its own and push back the operations
  // declared after it.
  EXPECT_FALSE(std::has_virtual_destructor_v<TKryMSBus>);
  EXPECT_TRUE(std::is_abstract_v<TKryMSBus>);
}

}  // namespace
