// TFormRiferimenti: the dialog that shows one numeric edit per reference of
// a map axis (the map editor puts them in BoxRiferimenti, named "Edit" and
// the index) and refuses OK while neighbouring references are not in the
// order that the sort type asks for.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class TNumericEdit;

namespace reefdesk {

class TFormRiferimenti : public QDialog {
 public:
  // (text, caption) of the message that refuses an order.
  using TMessageHandler = std::function<void(const QString&, const QString&)>;

  explicit TFormRiferimenti(QWidget* owner);

  QString SortErrorText;
  // 0 no order, 1 ascending, 2 descending.
  unsigned char SortType = 0;
  int ReferenceCount = 0;

  // Who shows the refusal: a message box with the error icon unless set.
  void SetMessageHandler(TMessageHandler handler) { FMessageHandler = std::move(handler); }

  QLabel* LabelTitolo = nullptr;
  QScrollArea* BoxRiferimenti = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonAnnulla = nullptr;
  // Where the reference edits and their labels go.
  QWidget* BoxContents() const { return FContents; }
  // The edit of reference i, none when there is no such edit.
  TNumericEdit* ReferenceEdit(int index) const;

  void done(int result) override;

 private:
  // True when every neighbouring pair is in order; otherwise the refusal is
  // shown and the first edit of the failing pair takes the focus.
  bool CheckOrder();

  QWidget* FContents = nullptr;
  TMessageHandler FMessageHandler;
};

}  // namespace reefdesk
