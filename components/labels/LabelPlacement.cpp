/*
 * Turns a control's rectangle, a side, a spacing and an alignment into the label's corner, in the
 * same coordinates as the rectangle, and maps the alignment to Qt flags.
 */
#include "LabelPlacement.h"

QPoint PlaceLabel(const QRect& control, QSize label, TLabelPosition position, int spacing,
                  TAlignment alignment) {
  const int L = control.left();
  const int T = control.top();
  const int W = control.width();
  const int H = control.height();
  const int w = label.width();
  const int h = label.height();
  const bool beside = position == lpLeft || position == lpRight;

  int left = 0;
  int top = 0;
  switch (position) {
    case lpAbove:
      left = L;
      top = T - h - spacing;
      break;
    case lpBelow:
      left = L;
      top = T + H + spacing;
      break;
    case lpLeft:
      // On the left and right this is an anchor that the alignment shifts later: with L 100,
      // spacing 80 and w 30, the label starts at 20 left-justified, 5 centred and -10
      // right-justified.
      left = L - spacing;
      top = T + (H - h) / 2;
      break;
    case lpRight:
      left = L + W + spacing;
      top = T + (H - h) / 2;
      break;
  }
  // Integer divisions round toward zero, as C++ does.
  if (alignment == taRightJustify) left = beside ? left - w : left + (W - w);
  // Above or below, W 100 and w 30 give L + 35.
  if (alignment == taCenter) left = beside ? left - w / 2 : left + (W - w) / 2;
  return {left, top};
}

Qt::Alignment ToQtAlignment(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}
