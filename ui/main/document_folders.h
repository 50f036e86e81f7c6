// The program's folders among the user's documents: "Solvanta" with the
// configurations, firmware, languages and photo gallery below it.
#pragma once

#include <QString>

namespace reefdesk {

struct TDocumentFolders {
  QString configurations;
  QString firmware;
  QString languages;
  QString photoGallery;
};

// The folders under documents (the user's documents folder, or empty when
// none is known: the folders are then relative to the working directory).
// The configuration, firmware and picture folders are created with their
// parents; the languages folder is not.
TDocumentFolders MakeDocumentFolders(const QString& documents);

}  // namespace reefdesk
