// The type or the name of a resource: a 16-bit number or a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace peresources {

// Numbered types of the resource directory.
inline constexpr std::uint16_t kStringTableType = 6;
inline constexpr std::uint16_t kRcDataType = 10;

class ResourceId {
 public:
  ResourceId(std::uint16_t number) : value_(number) {}  // NOLINT: a number is an id
  explicit ResourceId(std::u16string name) : value_(std::move(name)) {}

  // A text id from plain ASCII, such as the type "FILE".
  static ResourceId named(std::string_view ascii) {
    return ResourceId(std::u16string(ascii.begin(), ascii.end()));
  }

  bool isNumber() const { return std::holds_alternative<std::uint16_t>(value_); }
  std::uint16_t number() const { return std::get<std::uint16_t>(value_); }
  const std::u16string& name() const { return std::get<std::u16string>(value_); }

 private:
  std::variant<std::uint16_t, std::u16string> value_;
};

}  // namespace peresources
