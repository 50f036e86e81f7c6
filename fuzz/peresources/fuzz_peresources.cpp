// Any bytes as a resource library: opening, every text, and the lookups the
// program makes must stay inside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "peresources/resource_library.h"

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
  return 0;
}
