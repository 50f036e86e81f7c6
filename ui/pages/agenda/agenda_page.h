// The controller's agenda, TabAgenda: the reminders in the owner-drawn list
// ListViewAgenda (date, time, message, repetition; sorted by due day, then
// minute), and the commands that insert, duplicate, modify and delete them
// through the dialog TFormAgenda, on four buttons and in PopupMenuAgenda; a
// double click modifies. Every command rebuilds the list from the
// controller's table at its end.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "agenda_entries.h"
#include "agenda_rules.h"
#include "page.h"

class QStyleOptionViewItem;

namespace reefdesk {

class TAgendaPage : public TPage {
 public:
  // The roles of a list item's data: the entry it shows, whether it stands
  // for an entry that makes no moment (kept apart from the entry), and the
  // stored day and minute it sorts by.
  static constexpr int kEntryRole = Qt::UserRole;
  static constexpr int kInvalidRole = Qt::UserRole + 1;
  static constexpr int kDayRole = Qt::UserRole + 2;
  static constexpr int kMinuteRole = Qt::UserRole + 3;

  explicit TAgendaPage(QWidget* parent = nullptr);

  // The page's command: rebuilds the list and shows the page.
  bool Open(int pageCode) override;
  // Rebuilds the list, enables the commands by what it holds, and reports
  // once when an entry makes no moment.
  void ActionAgendaExecute();
  void ActionAgendaInsertExecute();
  void ActionAgendaDuplicateExecute();
  void ActionAgendaModifyExecute();
  void ActionAgendaDeleteExecute();
  void ListViewAgendaDblClick();
  // The list's order: by stored day, then by minute.
  static bool ListViewAgendaCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b);
  // Paints one cell of an item: its background by its state and mark, its
  // text centred.
  void ListViewAgendaDrawItem(QPainter& painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const;

  QTreeWidget& ListViewAgenda() const { return *FListViewAgenda; }
  QWidget& PanelAgenda() const { return *FPanelAgenda; }
  QMenu& PopupMenuAgenda() const { return *FPopupMenuAgenda; }
  QAction& ActionAgendaInsert() const { return *FActionInsert; }
  QAction& ActionAgendaDuplicate() const { return *FActionDuplicate; }
  QAction& ActionAgendaModify() const { return *FActionModify; }
  QAction& ActionAgendaDelete() const { return *FActionDelete; }

 private:
  // Steps 1 to 5 of the rebuild; true when an item stands for an entry that
  // makes no moment.
  bool RebuildList();
  void AddItem(const agenda::TAgendaRow& row, const QString& message);
  QString RepetitionText(int repetition) const;
  // The selected item's entry; -1 for none, and for an item that stands for
  // an entry that makes no moment unless such an item is wanted.
  int SelectedEntry(bool evenInvalid) const;
  // The dialog on entry, modal; true when it ended with OK.
  bool EditEntry(int entry);
  // Refuses a command on a full agenda.
  void RefuseFull() const;

  TAgendaEntries& Entries();

  QLabel* FLabelAgenda;
  QWidget* FPanelAgenda;
  QTreeWidget* FListViewAgenda;
  QMenu* FPopupMenuAgenda;
  QAction* FActionInsert;
  QAction* FActionDuplicate;
  QAction* FActionModify;
  QAction* FActionDelete;
  // The entry to select at the next rebuild; -1 for none.
  int FEntryToSelect = -1;
  std::unique_ptr<TAgendaEntries> FEntries;
};

}  // namespace reefdesk
