#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Side of its control on which a caption label sits.
enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

// Text alignment; a label also uses it to place itself.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Top-left corner of a label of the given size placed beside a control with
// the given bounds, `spacing` pixels away on the side `position`. A label that
// is right-aligned ends at that point, a centred one is centred on it.
// The same alignment for Qt text, centred vertically.
Qt::Alignment ToQtAlignment(TAlignment alignment);

QPoint PlaceLabel(const QRect& control, QSize label, TLabelPosition position, int spacing,
                  TAlignment alignment);
