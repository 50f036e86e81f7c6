// Any bytes as a resource library: opening, every text, and the lookups the
// program makes must stay inside the bytes; a rewrite of a string block either
// refuses the file or gives one that opens, holds the new block and keeps
// every other text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "peresources/resource_library.h"
#include "peresources/resource_update.h"

namespace {

constexpr std::uint16_t kBlock = 4;  // ids 48 to 63
constexpr std::uint32_t kEntry = 3;
constexpr std::uint32_t kRewrittenId = (kBlock - 1) * 16 + kEntry;

// The texts of the library once block kBlock holds only the rewritten text.
std::vector<peresources::StringEntry> expectedAfterRewrite(
    std::vector<peresources::StringEntry> texts) {
  std::erase_if(texts,
                [](const peresources::StringEntry& entry) { return entry.id / 16 + 1 == kBlock; });
  texts.push_back({kRewrittenId, u"rewritten"});
  std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using peresources::ResourceId;
  auto opened =
      peresources::ResourceLibrary::fromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!opened.library) return 0;
  const auto& library = *opened.library;
  const auto texts = library.strings();
  for (const auto& entry : texts) library.loadString(entry.id);
  for (std::uint32_t id : {0u, 15u, 16u, 50u, 10001u}) library.loadString(id);
  library.resource(peresources::kRcDataType, 10000);
  library.resource(ResourceId::named("FILE"), 11000);
  library.resource(peresources::kRcDataType, ResourceId::named("HEADER"));

  std::array<std::u16string, 16> block;
  block[kEntry] = u"rewritten";
  auto rewritten = peresources::withResourceReplaced(std::vector<std::uint8_t>(data, data + size),
                                                     peresources::kStringTableType, kBlock, 1033,
                                                     peresources::encodeStringBlock(block));
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&rewritten)) {
    const auto reopened = peresources::ResourceLibrary::fromBytes(std::move(*bytes));
    if (!reopened.library || reopened.library->strings() != expectedAfterRewrite(texts))
      std::abort();
  }
  return 0;
}
