// The windows' two lists of state pictures: ImageListSmall (16 x 16), the
// status bar's alarm icons, and ImageListBig (32 x 32), the state images of
// the live grids. Both are made once, from the strips drawn for the program.
#pragma once

#include "image_list.h"

namespace reefdesk {

const TImageList& ImageListSmall();
const TImageList& ImageListBig();

}  // namespace reefdesk
