// Pins the protocol object's binary interface: every operation in its slot,
// checked through member pointers and by calling the fake library's object
// through raw vtable entries, as a caller built without the header would.
#include <gtest/gtest.h>

#include <cstdint>

#include "legacy_fixture.h"
#include "vtable_slot.h"

namespace reefdesk::test {
namespace {

using kryserial::TKrySerialProtocol;

// One row of the slot table. The expected slot is written out by hand and the actual one is
// derived from the class declaration, so reordering, inserting or removing a virtual function
// shows up as a mismatch under the operation's name.
struct TSlotCase {
  const char* name;
  int expected;
  int actual;
};

// The member is spelled once and used twice, as text for the failure message and as a member
// pointer for the lookup, so the two cannot drift apart. An operation that was renamed or removed
// stops the table from compiling.
#define PROTOCOL_SLOT(n, member) \
  TSlotCase { #member, n, VtableSlotOf(&TKrySerialProtocol::member) }

TEST(ProtocolAbi, EveryOperationSitsInItsSlot) {
  const TSlotCase table[] = {
      PROTOCOL_SLOT(0, Reserved00),        PROTOCOL_SLOT(1, Reserved01),
      PROTOCOL_SLOT(2, Reserved02),        PROTOCOL_SLOT(3, Reserved03),
      PROTOCOL_SLOT(4, Reserved04),        PROTOCOL_SLOT(5, Reserved05),
      PROTOCOL_SLOT(6, Reserved06),        PROTOCOL_SLOT(7, Reserved07),
      PROTOCOL_SLOT(8, Reserved08),        PROTOCOL_SLOT(9, Reserved09),
      PROTOCOL_SLOT(10, ClosePort),        PROTOCOL_SLOT(11, Reserved11),
      PROTOCOL_SLOT(12, Reserved12),       PROTOCOL_SLOT(13, Reserved13),
      PROTOCOL_SLOT(14, Reserved14),       PROTOCOL_SLOT(15, Reserved15),
      PROTOCOL_SLOT(16, Reserved16),       PROTOCOL_SLOT(17, Reserved17),
      PROTOCOL_SLOT(18, Reserved18),       PROTOCOL_SLOT(19, Reserved19),
      PROTOCOL_SLOT(20, Reserved20),       PROTOCOL_SLOT(21, Reserved21),
      PROTOCOL_SLOT(22, Reserved22),       PROTOCOL_SLOT(23, Reserved23),
      PROTOCOL_SLOT(24, Reserved24),       PROTOCOL_SLOT(25, Reserved25),
      PROTOCOL_SLOT(26, Reserved26),       PROTOCOL_SLOT(27, Reserved27),
      PROTOCOL_SLOT(28, Reserved28),       PROTOCOL_SLOT(29, Reserved29),
      PROTOCOL_SLOT(30, Reserved30),       PROTOCOL_SLOT(31, Reserved31),
      PROTOCOL_SLOT(32, Reserved32),       PROTOCOL_SLOT(33, Reserved33),
      PROTOCOL_SLOT(34, Reserved34),       PROTOCOL_SLOT(35, Disconnect),
      PROTOCOL_SLOT(36, Reserved36),       PROTOCOL_SLOT(37, Reserved37),
      PROTOCOL_SLOT(38, Reserved38),       PROTOCOL_SLOT(39, Reserved39),
      PROTOCOL_SLOT(40, GetData),          PROTOCOL_SLOT(41, GetElement),
      PROTOCOL_SLOT(42, GetMatrixElement), PROTOCOL_SLOT(43, GetPacket),
      PROTOCOL_SLOT(44, GetByAddress),     PROTOCOL_SLOT(45, SetVector),
      PROTOCOL_SLOT(46, SetData),          PROTOCOL_SLOT(47, SetElement),
      PROTOCOL_SLOT(48, SetMatrixElement), PROTOCOL_SLOT(49, SetMatrixRow),
      PROTOCOL_SLOT(50, SetByAddress),     PROTOCOL_SLOT(51, Reserved51),
      PROTOCOL_SLOT(52, Reserved52),       PROTOCOL_SLOT(53, Reserved53),
      PROTOCOL_SLOT(54, Reserved54),       PROTOCOL_SLOT(55, Reserved55),
      PROTOCOL_SLOT(56, Reserved56),       PROTOCOL_SLOT(57, IsConnected),
      PROTOCOL_SLOT(58, GetLastStatus),
  };
  // Slots 0 to 58 make 59 rows. The loop below checks just the rows it is given, so a row dropped
  // by mistake has to be caught here.
  ASSERT_EQ(std::size(table), 59u);
  for (const TSlotCase& slot : table) EXPECT_EQ(slot.actual, slot.expected) << slot.name;
  // The object is one vtable pointer and nothing else: a data member or a second base with virtual
  // functions would make it larger. Entry relies on that pointer being the first word.
  EXPECT_EQ(sizeof(TKrySerialProtocol), sizeof(void*));
  // A virtual destructor would take up vtable entries of its own and push every operation declared
  // after it out of its slot.
  EXPECT_FALSE(std::has_virtual_destructor_v<TKrySerialProtocol>);
}

#undef PROTOCOL_SLOT

// The entry of a slot in the object's vtable.
template <typename Function>
Function Entry(TKrySerialProtocol* object, int slot) {
  // Reads the object's first word as the address of its function table, which is how the common
  // C++ ABIs lay out a class with virtual functions.
  void** vtable = *reinterpret_cast<void***>(object);
  // Nothing checks the cast. The caller must name a function type that matches the slot, with the
  // object as an explicit first parameter in place of the hidden this. A wrong type still compiles
  // and then passes garbage arguments.
  return reinterpret_cast<Function>(vtable[slot]);
}

TEST(ProtocolAbi, TheLibraryAnswersEachDesignedPositionByItsOperation) {
  TFakeProtocolLibrary library;
  TFakeConnection fake(library);
  // The protocol object is fetched from the loaded library on the next line, so a failed load has
  // to end the test here.
  ASSERT_TRUE(fake.Connection.LoadDll());
  TKrySerialProtocol* object = fake.Connection.Protocol();
  // A recognisable value for code 7, so that the read through slot 40 proves that data came back
  // and not just a true result.
  library.Control().Values(7)[0] = 42;
  library.Control().Packet = {1, 2};
  std::int32_t buffer[256] = {};
  unsigned char bytes[64] = {};
  // Goes in as the room in the byte buffer and comes back as the packet's size: 64 before the call
  // through slot 43, 2 after it.
  int length = 64;

  using Void = void (*)(TKrySerialProtocol*);
  using Get = bool (*)(TKrySerialProtocol*, std::uint32_t, std::int32_t*);
  using GetAt = bool (*)(TKrySerialProtocol*, std::uint32_t, std::int32_t*, int);
  using GetAt2 = bool (*)(TKrySerialProtocol*, std::uint32_t, std::int32_t*, int, int);
  using Packet = bool (*)(TKrySerialProtocol*, std::uint32_t, unsigned char*, int*);
  using ByAddress = bool (*)(TKrySerialProtocol*, std::uint32_t, int, std::int32_t*);
  using Values = bool (*)(TKrySerialProtocol*, std::uint32_t, const std::int32_t*);
  using Value = bool (*)(TKrySerialProtocol*, std::uint32_t, std::int32_t);
  using ValueAt = bool (*)(TKrySerialProtocol*, std::uint32_t, int, std::int32_t);
  using ValueAt2 = bool (*)(TKrySerialProtocol*, std::uint32_t, int, int, std::int32_t);
  using Row = bool (*)(TKrySerialProtocol*, std::uint32_t, const std::int32_t*, int);
  using Bool = bool (*)(TKrySerialProtocol*);
  using Int = int (*)(TKrySerialProtocol*);

  // Drops whatever loading has logged, so the log starts with the call through slot 0. The value
  // 42 and the two packet bytes set above survive this.
  library.Clear();
  Entry<Void>(object, 0)(object);
  Entry<Void>(object, 10)(object);
  Entry<Void>(object, 35)(object);
  EXPECT_TRUE(Entry<Get>(object, 40)(object, 7, buffer));
  EXPECT_EQ(buffer[0], 42);
  EXPECT_TRUE(Entry<GetAt>(object, 41)(object, 7, buffer, 0));
  EXPECT_TRUE(Entry<GetAt2>(object, 42)(object, 7, buffer, 0, 0));
  EXPECT_TRUE(Entry<Packet>(object, 43)(object, 0x807, bytes, &length));
  EXPECT_EQ(length, 2);
  EXPECT_TRUE(Entry<ByAddress>(object, 44)(object, 7, 16, buffer));
  EXPECT_TRUE(Entry<Values>(object, 45)(object, 7, buffer));
  EXPECT_TRUE(Entry<Value>(object, 46)(object, 7, 5));
  EXPECT_TRUE(Entry<ValueAt>(object, 47)(object, 7, 1, 5));
  EXPECT_TRUE(Entry<ValueAt2>(object, 48)(object, 7, 1, 1, 5));
  EXPECT_TRUE(Entry<Row>(object, 49)(object, 7, buffer, 1));
  EXPECT_TRUE(Entry<ValueAt>(object, 50)(object, 7, 16, 5));
  // The reserved slot right before IsConnected: if the tail of the table moved by one entry, the
  // log would name a neighbour instead.
  Entry<Void>(object, 56)(object);
  EXPECT_FALSE(Entry<Bool>(object, 57)(object));  // Disconnect above ended the session
  library.Control().Status = 9;
  EXPECT_EQ(Entry<Int>(object, 58)(object), 9);

  std::vector<std::string> names;
  for (const TFakeProtocolCall& call : library.Control().Calls) names.push_back(call.Name);
  // The order of the 17 calls made above. Slots 47 and 50 share one signature and both return
  // true, so if SetElement and SetByAddress were swapped, the results would look the same and just
  // these names would tell.
  const std::vector<std::string> expected = {
      "Reserved00",       "ClosePort",        "Disconnect",   "GetData",      "GetElement",
      "GetMatrixElement", "GetPacket",        "GetByAddress", "SetVector",    "SetData",
      "SetElement",       "SetMatrixElement", "SetMatrixRow", "SetByAddress", "Reserved56",
      "IsConnected",      "GetLastStatus"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace reefdesk::test
