// Applying a caption table to the objects of a window in one pass.
#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "caption_table.h"
#include "caption_texts.h"

namespace reefdesk {

// Translated texts a window keeps for use outside the caption pass.
using TCachedTexts = std::array<QString, 8>;

// Writes every row of table, in order, to the object of its name among root
// and root's descendants. Each pass rewrites from scratch (item lists are
// cleared first), so repeated passes give the same widgets. Returns the names
// of rows whose object was not found or is of a class the row's kind cannot
// caption; such rows change nothing.
QStringList ApplyCaptions(QObject& root, const TCaptionTable& table, const TCaptionTexts& texts,
                          TCachedTexts& cached);
// The same for a table that has no cached texts and no numbered tabs.
QStringList ApplyCaptions(QObject& root, const TCaptionTable& table, const TCaptionTexts& texts);

}  // namespace reefdesk
