/*
 * Shows the agenda's listed entries in a sorted tree and runs the commands on them. A command
 * takes its entry from the selection or from the first free slot, changes it through TFormAgenda
 * or TAgendaEntries, and ends in ActionAgendaExecute, which rebuilds the whole list. Because a
 * rebuild destroys the items, the entry to highlight afterwards travels in FEntryToSelect. Items
 * carry the entry number, the invalid mark and the sort keys as data of column 0, so sorting and
 * selection do not depend on the displayed text.
 */
#include "agenda_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "caption_texts.h"
#include "design_colors.h"
#include "form_agenda.h"
#include "hydro_data_module.h"

namespace reefdesk {

namespace {

// The list's columns: date, time, message, repetition.
constexpr int kColumnWidths[] = {100, 70, 200, 120};
constexpr int kDateColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kMessageColumn = 2;
constexpr int kRepetitionColumn = 3;
constexpr int kNoRepetitionText = 250;
// The unit texts in the order of agenda::TRepetitionUnit.
constexpr int kUnitTexts[] = {253, 252, 251};
constexpr int kAgendaCaption = 132;
constexpr int kInvalidEntryText = 979;
constexpr int kFullText = 254;
constexpr int kFullCaption = 255;
constexpr int kDeleteText = 256;
constexpr int kDeleteCaption = 257;

// An item that sorts by the agenda's order.
class TAgendaItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // QTreeWidget sorts through this operator. Comparing the displayed dates as text would put
  // "10/2" before "9/2"; the stored day and minute avoid that.
  bool operator<(const QTreeWidgetItem& other) const override {
    return TAgendaPage::ListViewAgendaCompare(*this, other);
  }
};

// Hands the painting of the list's cells to the page.
class TAgendaDrawing : public QStyledItemDelegate {
 public:
  explicit TAgendaDrawing(const TAgendaPage& page) : QStyledItemDelegate(nullptr), FPage(page) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    FPage.ListViewAgendaDrawItem(*painter, option, index);
  }

 private:
  const TAgendaPage& FPage;
};

}  // namespace

// The class has to declare FPanelAgenda before FListViewAgenda: members are initialised in
// declaration order, and the list takes the panel as its parent.
TAgendaPage::TAgendaPage(QWidget* parent)
    : TPage(QStringLiteral("TabAgenda"), parent),
      FLabelAgenda(MakeNamed<QLabel>("LabelAgenda", this)),
      FPanelAgenda(MakeNamed<QWidget>("PanelAgenda", this)),
      FListViewAgenda(MakeNamed<QTreeWidget>("ListViewAgenda", FPanelAgenda)),
      FPopupMenuAgenda(MakeNamed<QMenu>("PopupMenuAgenda", this)),
      FActionInsert(MakeNamed<QAction>("ActionAgendaInsert", this)),
      FActionDuplicate(MakeNamed<QAction>("ActionAgendaDuplicate", this)),
      FActionModify(MakeNamed<QAction>("ActionAgendaModify", this)),
      FActionDelete(MakeNamed<QAction>("ActionAgendaDelete", this)) {
  QTreeWidget& list = *FListViewAgenda;
  list.setColumnCount(static_cast<int>(std::size(kColumnWidths)));
  list.setRootIsDecorated(false);
  list.setItemsExpandable(false);
  list.setUniformRowHeights(true);
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  // No scroll bar is needed, since RebuildList fixes the list's width to the sum of its columns.
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.header()->setSectionsMovable(false);
  list.header()->setSectionResizeMode(QHeaderView::Fixed);
  list.header()->setDefaultAlignment(Qt::AlignCenter);
  list.setItemDelegate(new TAgendaDrawing(*this));
  // setItemDelegate does not take ownership; as a child of the list, the delegate is deleted with
  // it.
  list.itemDelegate()->setParent(&list);
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  for (QAction* action : {FActionInsert, FActionDuplicate, FActionModify, FActionDelete})
    FPopupMenuAgenda->addAction(action);

  // The list keeps the width of its columns, centred across the panel.
  auto* panelLayout = new QHBoxLayout(FPanelAgenda);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addStretch();
  panelLayout->addWidget(FListViewAgenda);
  panelLayout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (auto [action, name] : {std::pair{FActionInsert, "ButtonAgendaInsert"},
                              std::pair{FActionDuplicate, "ButtonAgendaDuplicate"},
                              std::pair{FActionModify, "ButtonAgendaModify"},
                              std::pair{FActionDelete, "ButtonAgendaDelete"}}) {
    auto* button = MakeNamed<QToolButton>(name, this);
    // The button takes its text, enabled state and click from the action, so RebuildList only has
    // to enable the actions to keep buttons and menu in step.
    button->setDefaultAction(action);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FLabelAgenda, 0, Qt::AlignHCenter);
  layout->addWidget(FPanelAgenda, 1);
  layout->addLayout(buttons);

  connect(FActionInsert, &QAction::triggered, this, &TAgendaPage::ActionAgendaInsertExecute);
  connect(FActionDuplicate, &QAction::triggered, this, &TAgendaPage::ActionAgendaDuplicateExecute);
  connect(FActionModify, &QAction::triggered, this, &TAgendaPage::ActionAgendaModifyExecute);
  connect(FActionDelete, &QAction::triggered, this, &TAgendaPage::ActionAgendaDeleteExecute);
  connect(&list, &QTreeWidget::itemDoubleClicked, this, &TAgendaPage::ListViewAgendaDblClick);
  // For a scroll area such as this list, Qt gives the position in viewport coordinates, so it is
  // mapped from the viewport and not from the list.
  connect(&list, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
    FPopupMenuAgenda->popup(FListViewAgenda->viewport()->mapToGlobal(position));
  });

  SetCaptions({Control("LabelAgenda", 132), Columns("ListViewAgenda", {91, 92, 133, 134}),
               LongHint("ActionAgendaInsert", 34, 135), LongHint("ActionAgendaDuplicate", 36, 136),
               LongHint("ActionAgendaModify", 35, 137), LongHint("ActionAgendaDelete", 37, 138)});
}

TAgendaEntries& TAgendaPage::Entries() {
  // Made at first use, because the data module arrives through AttachServices after the page has
  // been constructed.
  if (!FEntries) {
    THydroDataModule& module = DataModule();
    FEntries = std::make_unique<TAgendaEntries>(*module.Agenda, *module.MessaggiAgendaStruct,
                                                module.TransformationData);
  }
  return *FEntries;
}

bool TAgendaPage::Open(int) {
  ActionAgendaExecute();
  return true;
}

void TAgendaPage::ActionAgendaExecute() {
  // The result is held until the sheet has been switched, and one box answers for however many
  // invalid entries were found.
  const bool invalid = RebuildList();
  // The sheet shows before the box that speaks of its list.
  if (auto* pageControl = qobject_cast<QStackedWidget*>(parentWidget()))
    pageControl->setCurrentWidget(this);
  if (invalid) Messages().Refuse(kInvalidEntryText, kAgendaCaption);
}

bool TAgendaPage::RebuildList() {
  QTreeWidget& list = *FListViewAgenda;
  list.clear();
  TAgendaEntries& entries = Entries();
  const int count = entries.Count();
  bool anyInvalid = false;
  bool anyFree = false;
  for (int entry = 0; entry < count; ++entry) {
    const agenda::TAgendaRecord record = entries.Record(entry);
    // Gathered before unlisted entries are skipped, so that a free entry without a row still
    // enables Insert and Duplicate.
    anyFree = anyFree || agenda::IsFree(record);
    if (!agenda::IsListed(record)) continue;
    const agenda::TAgendaRow row = agenda::MakeAgendaRow(entry, record, entries.Date(entry));
    anyInvalid = anyInvalid || row.Invalid;
    AddItem(row, entries.Message(entry));
  }
  // Sorting has to come before the selection below, which falls back to whichever item is on top.
  list.sortItems(kDateColumn, Qt::AscendingOrder);

  // The first row is the default; the loop replaces it when the requested entry has a row. If
  // entry 7 was requested but is not listed, the first row stays selected.
  QTreeWidgetItem* selected = list.topLevelItemCount() > 0 ? list.topLevelItem(0) : nullptr;
  for (int i = 0; i < list.topLevelItemCount() && FEntryToSelect >= 0; ++i)
    if (list.topLevelItem(i)->data(0, kEntryRole).toInt() == FEntryToSelect)
      selected = list.topLevelItem(i);
  // A request holds for one rebuild; the next one without a request selects the first row again.
  FEntryToSelect = -1;
  if (selected) list.setCurrentItem(selected);
  if (list.isVisible() && list.isEnabled()) list.setFocus();

  int width = 0;
  for (int column = 0; column < list.columnCount(); ++column) {
    list.setColumnWidth(column, kColumnWidths[column]);
    width += kColumnWidths[column];
  }
  // The columns add up to 100 + 70 + 200 + 120 = 490; a frame 1 pixel wide makes the list 492
  // wide.
  list.setFixedWidth(width + 2 * list.frameWidth());

  const bool hasItems = list.topLevelItemCount() > 0;
  FActionInsert->setEnabled(anyFree);
  FActionDelete->setEnabled(hasItems);
  FActionModify->setEnabled(hasItems);
  // A duplicate needs both a row to copy from and a free entry to copy into.
  FActionDuplicate->setEnabled(anyFree && hasItems);
  return anyInvalid;
}

void TAgendaPage::AddItem(const agenda::TAgendaRow& row, const QString& message) {
  // Passing the list as parent appends the item at once; its place in the order comes from the
  // later sort.
  auto* item = new TAgendaItem(FListViewAgenda);
  item->setText(kDateColumn, QLocale().toString(row.Due.date(), QLocale::ShortFormat));
  item->setText(kTimeColumn, row.Due.time().toString(QStringLiteral("HH:mm")));
  item->setText(kMessageColumn, message);
  item->setText(kRepetitionColumn, RepetitionText(row.Record.Repetition));
  item->setData(0, kEntryRole, row.Entry);
  item->setData(0, kInvalidRole, row.Invalid);
  // The sort keys are the day and minute as stored in the record, while the date and time shown
  // come from Due.
  item->setData(0, kDayRole, row.Record.Day);
  item->setData(0, kMinuteRole, row.Record.Minute);
}

QString TAgendaPage::RepetitionText(int repetition) const {
  // Bits outside kRepetitionMask are dropped before the split. A count of 0 means no repetition; a
  // count of 2 with the unit of value 0 gives "2 " followed by text 253.
  const agenda::TRepetition period = agenda::SplitRepetition(repetition & agenda::kRepetitionMask);
  const TPageMessages messages = Messages();
  if (period.Count == 0) return messages.Text(kNoRepetitionText);
  return QString::number(period.Count) + QLatin1Char(' ') +
         messages.Text(kUnitTexts[static_cast<int>(period.Unit)]);
}

bool TAgendaPage::ListViewAgendaCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
  // Rebuilds just enough of a record for AgendaRowLess: the items do not store the repetition, so
  // it is passed as 0.
  const auto record = [](const QTreeWidgetItem& item) {
    return agenda::TAgendaRecord{item.data(0, kDayRole).toInt(), item.data(0, kMinuteRole).toInt(),
                                 0};
  };
  return agenda::AgendaRowLess(record(a), record(b));
}

void TAgendaPage::ListViewAgendaDrawItem(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  // AddItem sets the mark on column 0 only, so the other cells of the row look it up there.
  const bool invalid = index.siblingAtColumn(0).data(kInvalidRole).toBool();
  const QPalette& palette = FListViewAgenda->palette();
  QColor background = palette.color(QPalette::Base);
  QColor text = palette.color(QPalette::Text);
  // Selection is tested first, so a selected cell of a disabled list still gets the selection
  // colours. The invalid mark changes the background only in these two branches.
  if (option.state & QStyle::State_Selected) {
    background = invalid ? ToQColor(clRed) : ToQColor(clActiveCaption);
    text = palette.color(QPalette::HighlightedText);
  } else if (!(option.state & QStyle::State_Enabled)) {
    background = invalid ? ToQColor(clMaroon) : ToQColor(clInactiveCaption);
    text = palette.color(QPalette::Disabled, QPalette::Text);
  }
  painter.fillRect(option.rect, background);
  painter.setPen(text);
  painter.drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
}

int TAgendaPage::SelectedEntry(bool evenInvalid) const {
  const QTreeWidgetItem* item = FListViewAgenda->currentItem();
  // In Qt the current item need not be selected, so both are checked.
  if (!item || !item->isSelected()) return -1;
  if (!evenInvalid && item->data(0, kInvalidRole).toBool()) return -1;
  return item->data(0, kEntryRole).toInt();
}

// The dialog works on the shared entries object and receives the controller's time along with the
// PC's. The result only tells whether it was accepted.
bool TAgendaPage::EditEntry(int entry) {
  THydroDataModule& module = DataModule();
  const TPageMessages messages = Messages();
  TFormAgenda dialog(
      Entries(), entry,
      {module.GetControllerDate() + module.GetControllerTime(), module.PcClock().Now()}, messages,
      TCaptionTexts(module.Translator.get()), this);
  return module.Ui().RunModal(dialog) == QDialog::Accepted;
}

void TAgendaPage::RefuseFull() const { Messages().Refuse(kFullText, kFullCaption); }

void TAgendaPage::ActionAgendaInsertExecute() {
  const int entry = Entries().FirstFree();
  if (entry < 0) {
    RefuseFull();
  } else {
    EditEntry(entry);
    // Set after a cancelled dialog too; should the entry then have no row, the rebuild selects the
    // first one.
    FEntryToSelect = entry;
  }
  ActionAgendaExecute();
}

void TAgendaPage::ActionAgendaModifyExecute() {
  // An item marked invalid gives -1 here: no dialog opens, but the rebuild still runs and reports
  // the entry again while it remains invalid.
  const int entry = SelectedEntry(false);
  if (entry >= 0) {
    FEntryToSelect = entry;
    EditEntry(entry);
  }
  ActionAgendaExecute();
}

void TAgendaPage::ActionAgendaDeleteExecute() {
  // Invalid items are accepted, unlike in Modify and Duplicate, so that they can be removed. The
  // question is asked only when there is an entry to delete.
  const int entry = SelectedEntry(true);
  if (entry >= 0 && Messages().AskDefaultNo(kDeleteText, kDeleteCaption)) Entries().Free(entry);
  ActionAgendaExecute();
}

void TAgendaPage::ActionAgendaDuplicateExecute() {
  const int selected = SelectedEntry(false);
  if (selected >= 0) {
    const int copy = Entries().FirstFree();
    if (copy < 0) {
      RefuseFull();
    } else {
      // The copy is written before the dialog opens, so a cancel has to free it again. With entry
      // 3 selected and 5 free, OK leaves the copy in 5 and selects it; Cancel frees 5 and selects
      // 3.
      Entries().Copy(selected, copy);
      FEntryToSelect = copy;
      if (!EditEntry(copy)) {
        Entries().Free(copy);
        FEntryToSelect = selected;
      }
    }
  }
  ActionAgendaExecute();
}

// Going through the action keeps a double click without effect while Modify is disabled.
void TAgendaPage::ListViewAgendaDblClick() { FActionModify->trigger(); }

}  // namespace reefdesk
