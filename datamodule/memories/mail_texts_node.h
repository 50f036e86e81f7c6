// The e-mail texts in the Ethernet module's node of a configuration file: a
// "Mail" element with a child per text. A text that could not be read from
// the module has no child, so that loading the file leaves the module's text
// alone instead of erasing it; files that carry every child load as before.
#pragma once

#include <QDomElement>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "mail_text_layout.h"

namespace reefdesk::memories {

// The texts as cached: nothing for a text that could not be read.
using TMailTexts = std::array<std::optional<QString>, kMailTextCount>;

// Appends "Mail" to customData with, in the files' order, a child holding
// each text that was read.
void AppendMailTextsElement(QDomElement customData, const TMailTexts& texts);

// What loading customData writes into the module, in order, as (text,
// value). Without "Mail" every text is cleared. With it, each text whose
// child is present is cleared, then each present child that holds text is
// written; a text without a child is left as the module has it.
std::vector<std::pair<int, QString>> MailTextWritesOnLoad(const QDomElement& customData);

}  // namespace reefdesk::memories
