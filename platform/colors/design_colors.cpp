/*
 * Converts between the design's colour numbers and QColor. ToQColor looks at the high byte first:
 * a system colour goes through kSystemRoles to a role in the palette, read anew on each call, and
 * other numbers are split into their three low bytes. FromQColor packs plain components only, so a
 * system colour sent through both comes back as an ordinary number.
 */
#include "design_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <optional>
#include <utility>

namespace reefdesk {

namespace {

// The palette roles that stand for the system colours.
constexpr std::pair<TColor, QPalette::ColorRole> kSystemRoles[] = {
    {clWindow, QPalette::Base},
    {clWindowText, QPalette::Text},
    {clHighlight, QPalette::Highlight},
    {clActiveCaption, QPalette::Highlight},
    {clInactiveCaption, QPalette::Dark},
    {clHighlightText, QPalette::HighlightedText},
    {clBtnFace, QPalette::Button},
    {clBtnShadow, QPalette::Mid},
    {clGrayText, QPalette::PlaceholderText},
    {clBtnText, QPalette::ButtonText},
    {clBtnHighlight, QPalette::Light},
    {clInfoText, QPalette::ToolTipText},
    {clInfoBk, QPalette::ToolTipBase},
    {cl3DLight, QPalette::Midlight},
};

std::optional<QPalette::ColorRole> SystemRole(TColor color) {
  for (const auto& [systemColor, role] : kSystemRoles) {
    if (systemColor == color) return role;
  }
  return std::nullopt;
}

}  // namespace

QColor ToQColor(TColor color) {
  const auto value = static_cast<std::uint32_t>(color);
  // The cast to unsigned matters because clSystemColor is negative as a TColor. Any other high
  // byte is ignored below, so clMaroon, 0x000080, gives red 128 with green and blue 0.
  if ((value & 0xFF000000u) == static_cast<std::uint32_t>(clSystemColor)) {
    const auto role = SystemRole(color);
    if (!role) return QColor(Qt::black);
    return QGuiApplication::palette().color(QPalette::Active, *role);
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

TColor FromQColor(const QColor& color) {
  // Converting first makes colours held as HSV or CMYK give red, green and blue too.
  const QColor rgb = color.toRgb();
  return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) |
                             (static_cast<std::uint32_t>(rgb.green()) << 8) |
                             (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

}  // namespace reefdesk
