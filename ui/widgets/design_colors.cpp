/*
 * Converts between TColor numbers, which hold red in the lowest byte, and QColor. System colours
 * go through the role table to the application's current palette, so the result follows that
 * palette; the way back yields plain RGB only.
 */
#include "design_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>
#include <utility>

namespace reefdesk {

namespace {

// The palette roles that stand for the system colours, by index.
constexpr std::pair<int, QPalette::ColorRole> kSystemRoles[] = {
    {5, QPalette::Base},
    {8, QPalette::Text},
    {13, QPalette::Highlight},
    {14, QPalette::HighlightedText},
    {15, QPalette::Button},
    {16, QPalette::Mid},
    {17, QPalette::PlaceholderText},
    {18, QPalette::ButtonText},
    {23, QPalette::ToolTipText},
    {24, QPalette::ToolTipBase},
};

std::optional<QPalette::ColorRole> SystemRole(int index) {
  for (const auto& [systemIndex, role] : kSystemRoles) {
    if (systemIndex == index) return role;
  }
  return std::nullopt;
}

}  // namespace

QColor ToQColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  // When the top byte matches clSystemColor, the low byte is a table index: 15 gives the Button
  // role, and an index without a row gives black.
  if ((value & 0xFF000000u) == static_cast<std::uint32_t>(clSystemColor)) {
    const auto role = SystemRole(static_cast<int>(value & 0xFFu));
    if (!role) return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::Active, *role);
  }
  // For example, 0x00FF8000 becomes red 0, green 128, blue 255.
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

TColor FromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  // Alpha is dropped and the top byte stays zero.
  return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                             (static_cast<std::uint32_t>(rgb.green()) << 8) |
                             (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace reefdesk
