#include "file_filter.h"

#include <gtest/gtest.h>

namespace reefdesk {
namespace {

TEST(FileFilter, DesignFiltersBecomeQtFilters) {
  const struct {
    QString design;
    QStringList qt;
  } cases[] = {
      {"t|*.a;*.b", {"t (*.a *.b)"}},
      {"Configurazioni|*.rdc", {"Configurazioni (*.rdc)"}},
      {"Testo|*.txt|Bitmap|*.bmp", {"Testo (*.txt)", "Bitmap (*.bmp)"}},
      {"Immagini|*.bmp;*.jpg;*.jpeg", {"Immagini (*.bmp *.jpg *.jpeg)"}},
      // An untranslated, empty description keeps the patterns usable.
      {"|*.rdc", {"(*.rdc)"}},
      // Stray separators and a description without patterns are dropped.
      {"t|*.a;;*.b;|u", {"t (*.a *.b)"}},
      {"t|", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design.toStdString());
    EXPECT_EQ(ConvertFileFilter(c.design), c.qt);
  }
}

}  // namespace
}  // namespace reefdesk
