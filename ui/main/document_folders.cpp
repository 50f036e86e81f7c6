/*
 * Composes the paths of the program's document folders and creates three of the four.
 */
#include "document_folders.h"

#include <QDir>

namespace reefdesk {

TDocumentFolders MakeDocumentFolders(const QString& documents) {
  // The slash is added only after a real folder: with empty documents it would turn the relative
  // Solvanta/ into a path from the root.
  const QString base = (documents.isEmpty() ? QString() : documents + QLatin1Char('/')) +
                       QStringLiteral("Solvanta/");
  TDocumentFolders folders{base + QStringLiteral("Configurations"),
                           base + QStringLiteral("Firmware"), base + QStringLiteral("Languages"),
                           base + QStringLiteral("Photo gallery")};
  for (const QString& folder : {folders.configurations, folders.firmware, folders.photoGallery})
    QDir().mkpath(folder);
  return folders;
}

}  // namespace reefdesk
