#include "design_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>

namespace reefdesk {

namespace {

// The palette role of a system colour index, where there is one.
std::optional<QPalette::ColorRole> SystemRole(int index) {
  switch (index) {
    case 5:
      return QPalette::Base;
    case 8:
      return QPalette::Text;
    case 13:
      return QPalette::Highlight;
    case 14:
      return QPalette::HighlightedText;
    case 15:
      return QPalette::Button;
    case 16:
      return QPalette::Mid;
    case 17:
      return QPalette::PlaceholderText;
    case 18:
      return QPalette::ButtonText;
    case 20:
      return QPalette::Light;
    case 23:
      return QPalette::ToolTipText;
    case 24:
      return QPalette::ToolTipBase;
    default:
      return std::nullopt;
  }
}

}  // namespace

QColor ToQColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  if ((value & 0xFF000000u) == static_cast<std::uint32_t>(clSystemColor)) {
    const auto role = SystemRole(static_cast<int>(value & 0xFFu));
    if (!role) return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::Active, *role);
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

TColor FromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                             (static_cast<std::uint32_t>(rgb.green()) << 8) |
                             (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace reefdesk
