/*
 * Draws the sequence tabs entirely by itself and keeps the link from a tab to its sequence number.
 * AddSequence stores the number as tab data, Sequence reads it back, and painting hands it to the
 * test set with SetInvalidTest to choose colour, caption and picture.
 */
#include "sequence_tab_bar.h"

#include <QPainter>

#include "design_colors.h"
#include "state_images.h"

namespace reefdesk {
namespace {

const QString kIconRoom = QStringLiteral("     ");
constexpr int kInvalidPicture = 14;
constexpr int kPictureLeft = 5;
constexpr int kCaptionMargin = 12;

}  // namespace

QString SequenceTabCaption(const QString& name, bool invalid) {
  return invalid ? kIconRoom + name.trimmed() : name.trimmed();
}

TSequenceTabBar::TSequenceTabBar(QWidget* parent) : QTabBar(parent) {
  setObjectName(QStringLiteral("TabControlProgCons"));
  setDrawBase(false);
  setExpanding(false);
  // The bar keeps its height while it is rebuilt without tabs.
  setMinimumHeight(TabHeight());
}

int TSequenceTabBar::TabHeight() const {
  // The taller of the text and the picture decides, plus 8 pixels: 16 and 18 give 26.
  return std::max(QFontMetrics(font()).height(), ImageListSmall().Height()) + 8;
}

// Adding the first tab makes it current, and currentChanged is emitted before its number is
// stored. A listener that reads Sequence must therefore be held off while tabs are added.
void TSequenceTabBar::AddSequence(const QString& name, int sequence) {
  const int tab = addTab(name);
  setTabData(tab, sequence);
}

// Tab positions and sequence numbers differ as soon as a number is skipped: sequences 0 and 3 sit
// on tabs 0 and 1. A position outside the bar gives -1.
int TSequenceTabBar::Sequence(int tab) const {
  const QVariant sequence = tabData(tab);
  return sequence.isValid() ? sequence.toInt() : -1;
}

bool TSequenceTabBar::IsMarkedInvalid(int tab) const {
  // Without a test no tab is marked.
  return FInvalid && tab >= 0 && tab < count() && FInvalid(Sequence(tab));
}

QSize TSequenceTabBar::tabSizeHint(int index) const {
  // Wide enough for the marked caption, so a tab keeps its size when it
  // turns red.
  const QString caption = SequenceTabCaption(tabText(index), true);
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(caption) + 2 * kCaptionMargin, TabHeight()};
}

void TSequenceTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int tab = 0; tab < count(); ++tab) {
    const QRect rect = tabRect(tab);
    const bool invalid = IsMarkedInvalid(tab);
    painter.fillRect(rect, ToQColor(invalid ? clRed : clBtnFace));
    if (tab == currentIndex()) {
      painter.setPen(ToQColor(clBlack));
      // The one-pixel pen draws a rectangle one pixel beyond its width and height, so it is shrunk
      // to stay inside the tab.
      painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.setPen(ToQColor(clWindowText));
    painter.drawText(rect, Qt::AlignCenter, SequenceTabCaption(tabText(tab), invalid));
    if (invalid) {
      const TImageList& images = ImageListSmall();
      images.Draw(painter, rect.left() + kPictureLeft,
                  rect.top() + (rect.height() - images.Height()) / 2, kInvalidPicture);
    }
  }
}

}  // namespace reefdesk
