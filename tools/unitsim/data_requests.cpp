#include "data_requests.h"

#include <algorithm>

namespace unitsim {

namespace {

using Params = std::span<const std::uint8_t>;

// The selector byte the PC sends for a whole structured record; the units
// know no other selector.
constexpr std::uint8_t kWholeRecord = 255;

bool isSingle(const DataItem& item) { return item.shape == ItemShape::kSingle; }

// Bytes that address one element: none for a single value, an index for a
// vector, a row and a column for a matrix (both two bytes).
std::size_t elementAddressLength(const DataItem& item) { return isSingle(item) ? 0 : 2; }

// Accepted lengths after the code, per request type: with or without selector.
bool fitsElementRead(const DataItem& item, std::size_t rest) {
  const std::size_t plain = elementAddressLength(item);
  return rest == plain || rest == plain + 1;
}

bool fitsElementWrite(const DataItem& item, std::size_t rest) {
  const std::size_t plain = elementAddressLength(item) + item.elementSize;
  return rest == plain || rest == plain + 1;
}

bool fitsRunRead(const DataItem& item, std::size_t rest) {
  return (item.shape == ItemShape::kVector && rest == 3) ||
         (item.shape == ItemShape::kMatrix && rest == 1);
}

bool fitsRunWrite(const DataItem& item, std::size_t rest) {
  return (item.shape == ItemShape::kVector && rest > 3) ||
         (item.shape == ItemShape::kMatrix && rest > 1);
}

using FitsRule = bool (*)(const DataItem&, std::size_t);

struct Target {
  DataItem* item = nullptr;
  Params rest;
  Reply failure;
};

// The code's high byte goes out only for codes above 255, so the request
// itself does not say whether its second byte is a high byte. The unit
// decides from its item table: when it has an item with the wide code the two
// bytes make and the rest of the request fits that item, the code is wide;
// otherwise the code is the first byte alone.
Target resolveItem(Unit& unit, Params parameters, FitsRule fits) {
  if (parameters.empty()) return {nullptr, {}, negative()};
  if (unit.hasWideCodes() && parameters.size() >= 2 && parameters[1] != 0) {
    if (DataItem* wide = unit.findItem(little16(parameters.data()));
        wide && fits(*wide, parameters.size() - 2)) {
      return {wide, parameters.subspan(2), {}};
    }
  }
  DataItem* item = unit.findItem(parameters[0]);
  if (item == nullptr) return {nullptr, {}, rejected()};
  if (!fits(*item, parameters.size() - 1)) return {nullptr, {}, negative()};
  return {item, parameters.subspan(1), {}};
}

// Strips a selector, when present; false for a selector the unit does not know.
bool takeSelector(Params& rest, std::size_t plainLength) {
  if (rest.size() == plainLength) return true;
  if (rest[0] != kWholeRecord) return false;
  rest = rest.subspan(1);
  return true;
}

std::optional<std::size_t> elementIndex(const DataItem& item, Params address) {
  switch (item.shape) {
    case ItemShape::kSingle:
      return 0;
    case ItemShape::kVector: {
      const std::size_t index = little16(address.data());
      if (index >= item.columns) return std::nullopt;
      return index;
    }
    case ItemShape::kMatrix:
      if (address[0] >= item.rows || address[1] >= item.columns) return std::nullopt;
      return std::size_t{address[0]} * item.columns + address[1];
  }
  return std::nullopt;
}

Bytes elements(const DataItem& item, std::size_t first, std::size_t count) {
  const auto begin = item.value.begin() + static_cast<std::ptrdiff_t>(first * item.elementSize);
  return Bytes(begin, begin + static_cast<std::ptrdiff_t>(count * item.elementSize));
}

// Every write goes through here, so the unit's journal sees each one.
void storeElements(Unit& unit, DataItem& item, std::size_t first, Params data) {
  std::copy(data.begin(), data.end(),
            item.value.begin() + static_cast<std::ptrdiff_t>(first * item.elementSize));
  unit.journal.recordItemWrite(item.code, first, Bytes(data.begin(), data.end()));
}

Reply readElement(Unit& unit, DataItem& item, Params rest) {
  if (!takeSelector(rest, elementAddressLength(item))) return negative();
  const auto index = elementIndex(item, rest);
  if (!index) return negative();
  unit.noteItemRead(item);
  return done(elements(item, *index, 1));
}

Reply writeElement(Unit& unit, DataItem& item, Params rest) {
  if (!takeSelector(rest, elementAddressLength(item) + item.elementSize)) return negative();
  const auto index = elementIndex(item, rest);
  if (!index) return negative();
  storeElements(unit, item, *index, rest.subspan(elementAddressLength(item)));
  return done();
}

// A run of a vector (first, count; count 0 = up to the end) or a matrix row.
struct Run {
  std::size_t first = 0;
  std::size_t count = 0;
};

std::optional<Run> runOf(const DataItem& item, Params rest, std::size_t dataLength, bool writing) {
  if (item.shape == ItemShape::kMatrix) {
    if (rest[0] >= item.rows) return std::nullopt;
    return Run{std::size_t{rest[0]} * item.columns, item.columns};
  }
  const std::size_t first = little16(rest.data());
  if (first >= item.columns) return std::nullopt;
  std::size_t count = rest[2];
  if (count == 0) count = item.columns - first;
  if (first + count > item.columns) return std::nullopt;
  if (writing && dataLength != count * item.elementSize) return std::nullopt;
  return Run{first, count};
}

std::size_t runHeaderLength(const DataItem& item) {
  return item.shape == ItemShape::kMatrix ? 1 : 3;
}

Reply readRun(Unit& unit, DataItem& item, Params rest) {
  const auto run = runOf(item, rest, 0, false);
  if (!run || run->count * item.elementSize > kMaxReplyData) return negative();
  unit.noteItemRead(item);
  return done(elements(item, run->first, run->count));
}

Reply writeRun(Unit& unit, DataItem& item, Params rest) {
  const Params data = rest.subspan(runHeaderLength(item));
  const auto run = runOf(item, rest, data.size(), true);
  if (!run || data.size() != run->count * item.elementSize) return negative();
  storeElements(unit, item, run->first, data);
  return done();
}

Reply accessMemory(Unit& unit, Params parameters, bool writing) {
  if (parameters.size() < 6) return negative();
  Bytes* memory = unit.memoryOfType(parameters[0]);
  if (memory == nullptr) return rejected();
  const std::size_t count = parameters[1];
  const std::size_t address = std::size_t{parameters[2]} | std::size_t{parameters[3]} << 8 |
                              std::size_t{parameters[4]} << 16 | std::size_t{parameters[5]} << 24;
  const Params data = parameters.subspan(6);
  if (address > memory->size() || count > memory->size() - address) return negative();
  const auto begin = memory->begin() + static_cast<std::ptrdiff_t>(address);
  if (!writing) {
    if (!data.empty() || count > kMaxReplyData) return negative();
    return done(Bytes(begin, begin + static_cast<std::ptrdiff_t>(count)));
  }
  if (data.size() != count) return negative();
  std::copy(data.begin(), data.end(), begin);
  return done();
}

Reply onItem(Unit& unit, Params parameters, FitsRule fits,
             Reply (*action)(Unit&, DataItem&, Params)) {
  Target target = resolveItem(unit, parameters, fits);
  if (target.item == nullptr) return std::move(target.failure);
  return action(unit, *target.item, target.rest);
}

}  // namespace

Reply answerDataRequest(Unit& unit, std::uint8_t type, std::span<const std::uint8_t> parameters) {
  switch (type) {
    case kReadType:
      return onItem(unit, parameters, fitsElementRead, readElement);
    case kWriteType:
      return onItem(unit, parameters, fitsElementWrite, writeElement);
    case kReadRunType:
      return onItem(unit, parameters, fitsRunRead, readRun);
    case kWriteRunType:
      return onItem(unit, parameters, fitsRunWrite, writeRun);
    case kReadMemoryType:
      return accessMemory(unit, parameters, false);
    case kWriteMemoryType:
      return accessMemory(unit, parameters, true);
    default:
      // Block reads (type 2) serve no block on these units.
      return rejected();
  }
}

}  // namespace unitsim
