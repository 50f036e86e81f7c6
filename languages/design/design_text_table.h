// The generated table of the catalogue's Italian wordings, sorted by number.
#pragma once

#include <cstddef>

namespace reefdesk::design_texts {

struct TDesignTextRow {
  int number;
  const char* utf8;
};

extern const TDesignTextRow kRows[];
extern const std::size_t kRowCount;

}  // namespace reefdesk::design_texts
