// Any bytes as a resource library: opening, every text, and the lookups the
// program makes must stay inside the bytes; a rewrite of a string block either
// refuses the file or gives one that opens and holds the new text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "peresources/resource_library.h"
#include "peresources/resource_update.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using peresources::ResourceId;
  auto opened =
      peresources::ResourceLibrary::fromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!opened.library) return 0;
  const auto& library = *opened.library;
  for (const auto& entry : library.strings()) library.loadString(entry.id);
  for (std::uint32_t id : {0u, 15u, 16u, 50u, 10001u}) library.loadString(id);
  library.resource(peresources::kRcDataType, 10000);
  library.resource(ResourceId::named("FILE"), 11000);
  library.resource(peresources::kRcDataType, ResourceId::named("HEADER"));

  std::array<std::u16string, 16> texts;
  texts[3] = u"rewritten";
  auto rewritten = peresources::withResourceReplaced(std::vector<std::uint8_t>(data, data + size),
                                                     peresources::kStringTableType, 4, 1033,
                                                     peresources::encodeStringBlock(texts));
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&rewritten)) {
    const auto reopened = peresources::ResourceLibrary::fromBytes(std::move(*bytes));
    if (!reopened.library || reopened.library->loadString(51) != u"rewritten") std::abort();
  }
  return 0;
}
