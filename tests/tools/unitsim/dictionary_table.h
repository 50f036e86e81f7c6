// The data items every unit kind holds: name, object code, element size,
// shape and flags, as the program's data dictionary declares them. The
// fixtures are checked against this table.
#pragma once

#include <cstdint>
#include <span>

namespace unitsim::testing {

enum class Form {
  kSingle,  // one value
  kVector,  // a vector of `count` elements (the dictionary fixes it)
  kUnit,    // the unit decides kind and dimensions
};

struct DictionaryItem {
  const char* name;
  std::uint16_t code;
  std::uint8_t bytes;
  Form form;
  std::uint16_t count;  // elements of a fixed vector, or the form's count of a unit item
  bool structure;
  bool isSigned;
};

struct DictionaryKind {
  std::uint16_t model;
  std::span<const DictionaryItem> items;
};

std::span<const DictionaryKind> dictionary();

}  // namespace unitsim::testing
