// The common base of the main window's pages. A page is one sheet of the
// window's page stack: it creates its controls and the containers the window
// reaches, keeps its handlers, and brings its section of the caption pass and
// the rules that scale its grids. The window gives every page the data
// module (and through it the UI service and translator) and its
// FillingControls flag, and runs a page's Open when the page's command shows
// it.
#pragma once

#include <QStackedWidget>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "apply_captions.h"
#include "filling_controls.h"
#include "page_messages.h"
#include "scale_rule.h"

namespace reefdesk {

class THydroDataModule;

class TPage : public QWidget {
 public:
  // objectName is the sheet's design name, such as "TabImpostazioni".
  explicit TPage(const QString& objectName, QWidget* parent = nullptr);

  // The page's section of the caption pass, in the order it is written; the
  // window's pass writes it to the page.
  const TCaptionTable& Captions() const { return FCaptions; }

  // Scales the page's grids by their rules.
  void ScaleGrids(const TScale& scale);

  // What every page works with: the data module and the window's
  // FillingControls flag.
  void AttachServices(THydroDataModule& module, TFillingFlag& fillingControls);
  // The page's command with pageCode (its tag) ran: the page fills itself
  // from the data items; false keeps the window from showing it.
  virtual bool Open(int pageCode);

 protected:
  // The services of AttachServices; a page uses them only once attached.
  THydroDataModule& DataModule() const { return *FDataModule; }
  TFillingFlag& FillingControls() const { return *FFillingControls; }
  // The message boxes, by text numbers of the current language.
  TPageMessages Messages() const;

  void SetCaptions(TCaptionTable captions) { FCaptions = std::move(captions); }
  // A grid of the page that scales with the window.
  void AddScaledGrid(QTableView& grid, TGridFit fit);
  // Anything else of the page that scales with the window.
  void AddScaleRule(std::function<void(const TScale&)> rule) {
    FGridRules.push_back(std::move(rule));
  }

  // An inner page control that fills the page, its tabs hidden.
  QStackedWidget* AddInnerPageControl(const char* name);
  // The tree of a page's units at its left, beside its inner page control,
  // which fills the rest.
  QTreeWidget* AddUnitTree(const char* name, QStackedWidget& pageControl);
  // A sheet of an inner page control.
  QWidget* AddSheet(QStackedWidget& pageControl, const char* name);
  // A child container of the page with its design name.
  template <typename T>
  T* MakeNamed(const char* name, QWidget* parent) {
    auto* child = new T(parent);
    child->setObjectName(QString::fromLatin1(name));
    return child;
  }

 private:
  TCaptionTable FCaptions;
  std::vector<std::function<void(const TScale&)>> FGridRules;
  THydroDataModule* FDataModule = nullptr;
  TFillingFlag* FFillingControls = nullptr;
};

}  // namespace reefdesk
