// Caption tables: which text number each named object of a window shows, and
// how. A window or page keeps one table per section and applies it in one
// pass (ApplyCaptions); the texts are never typed into the widgets.
#pragma once

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace reefdesk {

enum class TCaptionKind {
  // The object's caption: a label's, button's, group box's or action's text,
  // a menu's title, a tab page's tab text, a window's title.
  Text,
  // Caption texts[0]; the hint is the caption and, as the long hint shown in
  // the status bar, texts[1] (the design's "caption|long hint").
  CaptionLongHint,
  // Caption texts[0]; the hint, short and long, is texts[1] alone.
  CaptionHint,
  // Caption texts[0]; the hint keeps what it has.
  CaptionOnly,
  // The hint alone, short and long, is texts[0].
  Hint,
  // The items of a combo box or the tabs of a tab bar: cleared, then the
  // texts added in order.
  Items,
  // As Items, each item carrying its position (0, 1, 2 ...) as its object.
  ItemsWithObjects,
  // The items of the combo box named by argument, copied.
  ItemsFrom,
  // Row 0 of a grid, columns 1, 2, 3 ... = the texts.
  Headers,
  // The column titles of a list view, columns 0, 1, 2 ...
  Columns,
  // The caption: text texts[0] with argument in place of its "%s".
  Composed,
  // Every tab i of a tab bar: argument + cached text [index] + " " + (i + 1).
  NumberedTabs,
  // A file dialog's filters: each text's wording with the patterns of the
  // same position in argument, positions split by '|' ("*.txt|*.bmp;*.dib").
  Filter,
  // The title of a chart, its lines cleared first.
  ChartTitle,
  // Cached text [index] = texts[0]; no object.
  CachedText,
};

struct TCaption {
  QString name;
  TCaptionKind kind;
  std::vector<int> texts;
  QString argument;
  int index = 0;
};

using TCaptionTable = std::vector<TCaption>;

// The rows of a table, spelled as the design's notation reads.
inline TCaption Row(QString name, TCaptionKind kind, std::vector<int> texts, QString argument = {},
                    int index = 0) {
  return {std::move(name), kind, std::move(texts), std::move(argument), index};
}
inline TCaption Control(QString name, int text) {
  return Row(std::move(name), TCaptionKind::Text, {text});
}
inline TCaption LongHint(QString name, int caption, int longHint) {
  return Row(std::move(name), TCaptionKind::CaptionLongHint, {caption, longHint});
}
inline TCaption CaptionHint(QString name, int caption, int hint) {
  return Row(std::move(name), TCaptionKind::CaptionHint, {caption, hint});
}
inline TCaption CaptionOnly(QString name, int caption) {
  return Row(std::move(name), TCaptionKind::CaptionOnly, {caption});
}
inline TCaption Hint(QString name, int hint) {
  return Row(std::move(name), TCaptionKind::Hint, {hint});
}
inline TCaption Items(QString name, std::initializer_list<int> texts) {
  return Row(std::move(name), TCaptionKind::Items, texts);
}
inline TCaption ItemsWithObjects(QString name, std::initializer_list<int> texts) {
  return Row(std::move(name), TCaptionKind::ItemsWithObjects, texts);
}
inline TCaption ItemsFrom(QString name, QString source) {
  return Row(std::move(name), TCaptionKind::ItemsFrom, {}, std::move(source));
}
inline TCaption Headers(QString name, std::initializer_list<int> texts) {
  return Row(std::move(name), TCaptionKind::Headers, texts);
}
inline TCaption Columns(QString name, std::initializer_list<int> texts) {
  return Row(std::move(name), TCaptionKind::Columns, texts);
}
inline TCaption Composed(QString name, int text, QString argument) {
  return Row(std::move(name), TCaptionKind::Composed, {text}, std::move(argument));
}
inline TCaption NumberedTabs(QString name, int cachedIndex, QString lead = {}) {
  return Row(std::move(name), TCaptionKind::NumberedTabs, {}, std::move(lead), cachedIndex);
}
inline TCaption Filter(QString name, std::initializer_list<int> texts, QString patterns) {
  return Row(std::move(name), TCaptionKind::Filter, texts, std::move(patterns));
}
inline TCaption ChartTitle(QString name, int text) {
  return Row(std::move(name), TCaptionKind::ChartTitle, {text});
}
inline TCaption Cached(int cachedIndex, int text) {
  return Row({}, TCaptionKind::CachedText, {text}, {}, cachedIndex);
}

// Every text number a table uses, in table order.
std::vector<int> TextNumbers(const TCaptionTable& table);

}  // namespace reefdesk
