/*
 * Writes the texts of a caption table into a tree of Qt objects. Each row names an object and a
 * kind; Apply finds the object, fetches the row's texts by number and hands them to the setter for
 * that kind, which tests the object's class at run time. Rows run in table order, and some depend
 * on earlier ones: numbered tabs read a cached text, and copied items read another combo box. A
 * row that fails does not stop the rest; its name goes into the returned list.
 */
#include "apply_captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

#include "file_filter.h"

namespace reefdesk {

namespace {

// The tab widget that shows page as one of its tabs, or none.
QTabWidget* TabWidgetOf(QWidget& page) {
  // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
  // grandparent. The indexOf check then rules out a widget that merely sits at the same depth
  // without being a page.
  QWidget* stack = page.parentWidget();
  auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
  return tabs && tabs->indexOf(&page) >= 0 ? tabs : nullptr;
}

// The order of the casts matters: menus, labels, buttons and group boxes are widgets too, and
// would end in the general widget branch if that came first. There, a tab page gets its tab's text
// and a window its title; any other widget has no caption and counts as a failure.
bool SetCaption(QObject& object, const QString& text) {
  if (auto* action = qobject_cast<QAction*>(&object)) {
    action->setText(text);
  } else if (auto* menu = qobject_cast<QMenu*>(&object)) {
    menu->setTitle(text);
  } else if (auto* label = qobject_cast<QLabel*>(&object)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(&object)) {
    group->setTitle(text);
  } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
    if (QTabWidget* tabs = TabWidgetOf(*widget))
      tabs->setTabText(tabs->indexOf(widget), text);
    else if (widget->isWindow())
      widget->setWindowTitle(text);
    else
      return false;
  } else {
    return false;
  }
  return true;
}

// The short hint shows beside the mouse, the long one in the status bar.
bool SetHints(QObject& object, const QString& shortHint, const QString& longHint) {
  // A menu is also a widget, but its entry in a parent menu or menu bar is an action, and the
  // hints belong there.
  if (auto* menu = qobject_cast<QMenu*>(&object))
    return SetHints(*menu->menuAction(), shortHint, longHint);
  if (auto* action = qobject_cast<QAction*>(&object)) {
    action->setToolTip(shortHint);
    action->setStatusTip(longHint);
  } else if (auto* widget = qobject_cast<QWidget*>(&object)) {
    widget->setToolTip(shortHint);
    widget->setStatusTip(longHint);
  } else {
    return false;
  }
  return true;
}

// With objects, each combo box entry carries its own index as item data, so the third entry holds
// 2. Tab bars and list widgets cannot take such rows and report failure. Old entries are removed
// first, and the selection goes with them.
bool SetItems(QObject& object, const QStringList& items, bool withObjects) {
  if (auto* combo = qobject_cast<QComboBox*>(&object)) {
    combo->clear();
    for (int i = 0; i < items.size(); ++i)
      combo->addItem(items[i], withObjects ? QVariant(i) : QVariant());
  } else if (auto* tabBar = qobject_cast<QTabBar*>(&object); tabBar && !withObjects) {
    while (tabBar->count() > 0) tabBar->removeTab(tabBar->count() - 1);
    for (const QString& item : items) tabBar->addTab(item);
  } else if (auto* list = qobject_cast<QListWidget*>(&object); list && !withObjects) {
    list->clear();
    list->addItems(items);
  } else {
    return false;
  }
  return true;
}

bool CopyItems(QObject& object, QObject* source) {
  auto* combo = qobject_cast<QComboBox*>(&object);
  auto* from = qobject_cast<QComboBox*>(source);
  // Also catches a source that was not found, since casting null gives null. It stands before
  // clear() so that a failed row leaves the old entries in place.
  if (!combo || !from) return false;
  combo->clear();
  // Copies what the source holds at this moment, so the row that fills the source must come
  // earlier in the table.
  for (int i = 0; i < from->count(); ++i) combo->addItem(from->itemText(i), from->itemData(i));
  return true;
}

bool SetHeaders(QObject& object, const QStringList& headers) {
  auto* view = qobject_cast<QAbstractItemView*>(&object);
  QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model) return false;
  bool written = true;
  // Headers are ordinary cells of row 0 here, starting at column 1: three headers fill columns 1
  // to 3 and column 0 is left alone. The write stands before "&& written" so that one refused cell
  // does not keep the later ones from being tried.
  for (int i = 0; i < headers.size(); ++i)
    written = model->setData(model->index(0, i + 1), headers[i]) && written;
  return written;
}

bool SetColumns(QObject& object, const QStringList& titles) {
  auto* view = qobject_cast<QAbstractItemView*>(&object);
  QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model) return false;
  bool written = true;
  // Unlike SetHeaders, this sets the model's real horizontal header and starts at column 0.
  for (int i = 0; i < titles.size(); ++i)
    written = model->setHeaderData(i, Qt::Horizontal, titles[i]) && written;
  return written;
}

bool SetNumberedTabs(QObject& object, const QString& prefix) {
  // Tabs count from 1 for the user: the prefix "Lamp" gives "Lamp 1" for index 0.
  auto number = [&prefix](int i) { return prefix + QLatin1Char(' ') + QString::number(i + 1); };
  if (auto* tabBar = qobject_cast<QTabBar*>(&object)) {
    for (int i = 0; i < tabBar->count(); ++i) tabBar->setTabText(i, number(i));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(&object)) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, number(i));
  } else {
    return false;
  }
  return true;
}

// The design's filter "text|patterns|text|patterns" in the dialog's terms.
bool SetFilter(QObject& object, const QStringList& wordings, const QString& patterns) {
  auto* dialog = qobject_cast<QFileDialog*>(&object);
  const QStringList patternList = patterns.split(QLatin1Char('|'));
  // Each wording needs exactly one pattern; a mismatch would shift the pairs built below.
  if (!dialog || patternList.size() != wordings.size()) return false;
  QStringList pairs;
  // Wordings A, B with patterns "*.txt|*.csv" become "A|*.txt|B|*.csv" once joined.
  for (int i = 0; i < wordings.size(); ++i) pairs << wordings[i] << patternList[i];
  dialog->setNameFilters(ConvertFileFilter(pairs.join(QLatin1Char('|'))));
  return true;
}

bool SetChartTitle(QObject& object, const QString& title) {
  auto* view = qobject_cast<QChartView*>(&object);
  if (!view || !view->chart()) return false;
  view->chart()->setTitle(title);
  return true;
}

QObject* Find(QObject& root, const QString& name) {
  // findChild looks only at descendants, so a row that names the root itself needs this test.
  if (root.objectName() == name) return &root;
  return root.findChild<QObject*>(name);
}

QStringList Wordings(const TCaption& caption, const TCaptionTexts& texts) {
  QStringList wordings;
  for (int number : caption.texts) wordings << texts.Text(number);
  return wordings;
}

// Applies one row; false when its object is missing or of the wrong class.
bool Apply(QObject& root, const TCaption& caption, const TCaptionTexts& texts,
           TCachedTexts* cached) {
  // Handled before the lookup because such a row fills a slot of the cache and needs no object.
  if (caption.kind == TCaptionKind::CachedText) {
    // The cache is not grown here, so the caller must size it for the highest index in the table.
    if (!cached || caption.index < 0 || caption.index >= static_cast<int>(cached->size()))
      return false;
    (*cached)[static_cast<std::size_t>(caption.index)] = texts.Text(caption.texts.at(0));
    return true;
  }
  QObject* object = Find(root, caption.name);
  if (!object) return false;
  switch (caption.kind) {
    case TCaptionKind::Text:
      return SetCaption(*object, texts.Text(caption.texts.at(0)));
    // The first text serves as both caption and short hint, the second as the long hint. If the
    // caption cannot be set, the hints are not tried.
    case TCaptionKind::CaptionLongHint: {
      const QString text = texts.Text(caption.texts.at(0));
      return SetCaption(*object, text) && SetHints(*object, text, texts.Text(caption.texts.at(1)));
    }
    // Here the second text is used for both the tool tip and the status bar.
    case TCaptionKind::CaptionHint: {
      const QString hint = texts.Text(caption.texts.at(1));
      return SetCaption(*object, texts.Text(caption.texts.at(0))) && SetHints(*object, hint, hint);
    }
    case TCaptionKind::CaptionOnly:
      return SetCaption(*object, texts.Text(caption.texts.at(0)));
    case TCaptionKind::Hint: {
      const QString hint = texts.Text(caption.texts.at(0));
      return SetHints(*object, hint, hint);
    }
    case TCaptionKind::Items:
    case TCaptionKind::ItemsWithObjects:
      return SetItems(*object, Wordings(caption, texts),
                      caption.kind == TCaptionKind::ItemsWithObjects);
    case TCaptionKind::ItemsFrom:
      return CopyItems(*object, Find(root, caption.argument));
    case TCaptionKind::Headers:
      return SetHeaders(*object, Wordings(caption, texts));
    case TCaptionKind::Columns:
      return SetColumns(*object, Wordings(caption, texts));
    case TCaptionKind::Composed:
      return SetCaption(*object, texts.Composed(caption.texts.at(0), caption.argument));
    // The prefix is the row's argument followed directly by a cached text, so that slot must have
    // been filled by an earlier row or an earlier call with the same cache.
    case TCaptionKind::NumberedTabs:
      if (!cached || caption.index < 0 || caption.index >= static_cast<int>(cached->size()))
        return false;
      return SetNumberedTabs(*object,
                             caption.argument + (*cached)[static_cast<std::size_t>(caption.index)]);
    case TCaptionKind::Filter:
      return SetFilter(*object, Wordings(caption, texts), caption.argument);
    case TCaptionKind::ChartTitle:
      return SetChartTitle(*object, texts.Text(caption.texts.at(0)));
    // Already dealt with above, before the object was looked up.
    case TCaptionKind::CachedText:
      break;
  }
  return false;
}

// Failed names keep the order of the table, and a name appears once for each of its rows that
// failed.
QStringList ApplyAll(QObject& root, const TCaptionTable& table, const TCaptionTexts& texts,
                     TCachedTexts* cached) {
  QStringList failed;
  for (const TCaption& caption : table)
    if (!Apply(root, caption, texts, cached)) failed << caption.name;
  return failed;
}

}  // namespace

QStringList ApplyCaptions(QObject& root, const TCaptionTable& table, const TCaptionTexts& texts,
                          TCachedTexts& cached) {
  return ApplyAll(root, table, texts, &cached);
}

// Without a cache, rows that store a cached text or number tabs from one fail and are listed; use
// the other overload for tables that hold them.
QStringList ApplyCaptions(QObject& root, const TCaptionTable& table, const TCaptionTexts& texts) {
  return ApplyAll(root, table, texts, nullptr);
}

}  // namespace reefdesk
