/*
 * Shows the system's units in a four-column grid and turns the same grid into a mail on request.
 * The constructor writes the captions and the rows from SystemInfoRows, then LayOut sizes the
 * window around the finished grid. ButtonSendClick reads the texts back from the cells, so the
 * mail carries what the window shows.
 */
#include "form_info_sistema.h"

#include "caption_texts.h"
#include "hydro_data_module.h"
#include "maker_links.h"
#include "system_info.h"

namespace reefdesk {

namespace {

constexpr int kColumnWidths[] = {200, 150, 150, 150};
constexpr int kMargin = 8;
constexpr int kButtonGap = 24;
constexpr int kBottomMargin = 48;

}  // namespace

TFormInfoSistema::TFormInfoSistema(THydroDataModule& module, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      FLabelMasterClockAddress(new QLabel(QStringLiteral("MCA = ?"), this)),
      FGrid(new TStringGrid(this, 4, 2)),
      FButtonOk(new QPushButton(this)),
      FButtonSend(new QPushButton(this)) {
  setObjectName(QStringLiteral("FormInfoSistema"));
  FLabelMasterClockAddress->setObjectName(QStringLiteral("LabelMasterClockAddress"));
  FGrid->setObjectName(QStringLiteral("StringGridInfo"));
  FButtonOk->setObjectName(QStringLiteral("ButtonOk"));
  FButtonSend->setObjectName(QStringLiteral("ButtonSend"));
  FGrid->SetFixedColor(clAqua);
  FGrid->SetDefaultRowHeight(kRowHeight);
  for (int col = 0; col < 4; ++col) FGrid->SetColWidths(col, kColumnWidths[col]);
  FGrid->SetScrollBars(TScrollStyle::ssNone);
  const TTranslator& translator = *module.Translator;
  setWindowTitle(UiText(translator, 369));
  FButtonOk->setText(UiText(translator, 184));
  FButtonOk->setDefault(true);
  FButtonSend->setText(UiText(translator, 1083));
  // Texts 370, 371 and 372 head columns 1 to 3; column 0 gets no heading.
  for (int col = 1; col <= 3; ++col) FGrid->SetCells(col, 0, UiText(translator, 369 + col));
  FLabelMasterClockAddress->move(kMargin, kMargin);
  FLabelMasterClockAddress->show();
  connect(FButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FButtonSend, &QPushButton::clicked, this, &TFormInfoSistema::ButtonSendClick);

  const std::vector<QStringList> rows = SystemInfoRows(module);
  int row = 1;
  for (const QStringList& cells : rows) {
    // The grid starts with the heading and one empty row, so it grows from the second unit on.
    // Without units the empty row stays.
    if (row >= FGrid->RowCount()) FGrid->SetRowCount(row + 1);
    for (int col = 0; col < cells.size(); ++col) FGrid->SetCells(col, row, cells[col]);
    ++row;
  }
  // Must follow the filling, because LayOut measures the final row count.
  LayOut();
}

void TFormInfoSistema::LayOut() {
  // The heading counts as a row: 15 units still fit in the 16 shown rows, the 16th brings the
  // scroll bar.
  const bool scrolls = FGrid->RowCount() > kShownRows;
  FGrid->SetScrollBars(scrolls ? TScrollStyle::ssVertical : TScrollStyle::ssNone);
  const int shown = scrolls ? kShownRows : FGrid->RowCount();
  FGrid->SetClientWidth(FGrid->CellsWidth());
  FGrid->SetClientHeight((FGrid->DefaultRowHeight() + FGrid->GridLineWidth()) * shown);
  const int top =
      FLabelMasterClockAddress->y() + FLabelMasterClockAddress->sizeHint().height() + kMargin;
  // Four margins of 8 add 32 pixels, so the centred grid keeps 16 on either side.
  const int width = FGrid->width() + 4 * kMargin;
  FGrid->move((width - FGrid->width()) / 2, top);
  const int buttonTop = FGrid->y() + FGrid->height() + kButtonGap;
  FButtonOk->move(width / 2 - FButtonOk->sizeHint().width() - kMargin, buttonTop);
  FButtonSend->move(width / 2 + kMargin, buttonTop);
  setFixedSize(width, buttonTop + FButtonOk->sizeHint().height() + kBottomMargin);
}

void TFormInfoSistema::ButtonSendClick() {
  QStringList header;
  for (int col = 1; col <= 3; ++col) header << FGrid->Cells(col, 0);
  std::vector<QStringList> rows;
  // Starts at 1 because the heading row travels separately in header.
  for (int row = 1; row < FGrid->RowCount(); ++row) {
    QStringList cells;
    for (int col = 0; col < 4; ++col) cells << FGrid->Cells(col, row);
    rows.push_back(cells);
  }
  OpenLink(SystemInfoMail(QString::fromLatin1(kServiceMailAddress), header, rows));
}

}  // namespace reefdesk
