// The repeated controls of the dimmable-light page, one struct per slot: the
// three module panels with six channel rows each, the three moon panels with
// two moons each, and the three simple-programme groups. The controls keep
// their design names and Tags; the handlers reach their slot through these.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <array>

#include "TNumericEditEx.h"
#include "light_rules.h"

namespace reefdesk {

// A level edit with its up-down and its "%" label.
struct TLevelControls {
  TNumericEditEx* Edit = nullptr;
  QSpinBox* UpDown = nullptr;
  QLabel* Unit = nullptr;
};

struct TChannelRow {
  QLabel* Label = nullptr;
  QLineEdit* Name = nullptr;
  QComboBox* Mode = nullptr;
  TLevelControls Level;
};

struct TModulePanel {
  QGroupBox* Group = nullptr;
  QLineEdit* Name = nullptr;
  QComboBox* Mode = nullptr;
  QComboBox* ProgramType = nullptr;
  std::array<TChannelRow, light_rules::kChannels> Channels;
};

struct TMoonSlot {
  QGroupBox* Panel = nullptr;
  QComboBox* Mode = nullptr;
  TLevelControls Level;
  QTimeEdit* Noon = nullptr;
  QTimeEdit* From = nullptr;
  QTimeEdit* To = nullptr;
  QLabel* FromLabel = nullptr;
  QLabel* ToLabel = nullptr;
  QWidget* Inner = nullptr;
  QCheckBox* Enabled = nullptr;
};

struct TMoonPanel {
  QWidget* Panel = nullptr;
  std::array<TMoonSlot, light_rules::kMoons> Moons;
};

// The four times of a simple programme, by their Tags 1..4.
inline constexpr int kSimpleTimes = 4;

struct TSimpleProgramPanel {
  QGroupBox* Group = nullptr;
  QWidget* Panel = nullptr;
  std::array<QTimeEdit*, kSimpleTimes> Pickers{};
  QPushButton* Store = nullptr;
};

// The Tag every repeated control carries (module row, channel, moon).
inline int TagOf(const QObject& object) { return object.property("Tag").toInt(); }
inline void SetTag(QObject& object, int tag) { object.setProperty("Tag", tag); }

}  // namespace reefdesk
