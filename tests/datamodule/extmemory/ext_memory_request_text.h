// A command-16 request in a short form for request logs: "load c/p",
// "commit c/p", "read c@o+n", "write c@o+n" (chip, page, offset, packet size).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace reefdesk::test {

// `request` is the command data, at least four bytes.
inline std::string DescribeRequest(std::span<const std::uint8_t> request) {
  const std::string chip = std::to_string(request[3]);
  const std::string word = std::to_string(request[1] | request[2] << 8);
  switch (request[0]) {
    case 0:
      return "load " + chip + "/" + word;
    case 1:
      return "commit " + chip + "/" + word;
    case 2:
      return "read " + chip + "@" + word + "+" + std::to_string(request[4]);
    case 3:
      return "write " + chip + "@" + word + "+" + std::to_string(request[4]);
    default:
      return "request " + std::to_string(request[0]);
  }
}

}  // namespace reefdesk::test
