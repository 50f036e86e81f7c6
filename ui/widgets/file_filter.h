// File-dialog filters as the design writes them, "Text|*.txt|Pictures|*.bmp;
// *.jpg" (description and pattern pairs, patterns split by ';'), turned into
// the filter list of a Qt file dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace reefdesk {

// One filter per pair: "Text (*.txt)", "Pictures (*.bmp *.jpg)". A trailing
// description without a pattern is dropped; an empty description leaves the
// patterns alone in brackets.
QStringList ConvertFileFilter(const QString& designFilter);

}  // namespace reefdesk
