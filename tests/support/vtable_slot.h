// The vtable slot of a virtual member function, for the tests that pin a
// binary interface: a caller built without the header reaches an operation
// only through its slot.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reefdesk::test {

// Itanium C++ ABI: a pointer to a virtual member function holds 1 + the byte
// offset of its vtable entry.
template <typename Member>
int VtableSlotOf(Member member) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } representation{};
  static_assert(sizeof(Member) == sizeof(Representation));
  std::memcpy(&representation, &member, sizeof representation);
  EXPECT_EQ(representation.pointer % sizeof(void*), 1u) << "not virtual";
  return static_cast<int>((representation.pointer - 1) / sizeof(void*));
}

}  // namespace reefdesk::test
