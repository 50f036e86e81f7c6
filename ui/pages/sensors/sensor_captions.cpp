/*
 * Returns the table that ties controls, actions, tabs and grids of the sensor pages, by name, to
 * the numbers of their texts. The names must match those the sheets give their widgets, so
 * renaming a control means changing its entry too. Several controls may share a number, as the two
 * name labels do with 112.
 */
#include "sensor_captions.h"

namespace reefdesk {

namespace {

// The cached text of the programme tab prefix.
constexpr int kCachedProgramPrefix = 3;

}  // namespace

// The order inside Items matters: the level sheet stores an alarm mode by item index, so the three
// texts must stay in mode order. The combos for levels 2 to 4 take their items from the first. The
// texts composed for the level alarm labels are replaced by ShowAlarms once a sensor is shown. The
// five spaces of the level tabs match the lock room the level sheet passes when it fills them.
TCaptionTable SensorCaptions() {
  return {
      // Measuring sensors.
      Control("LabelNomeSensA", 112),
      Control("LabelUnitaMisura", 140),
      Control("LabelUnitaMisura2", 140),
      Control("LabelAllarme", 145),
      Control("LabelTipoAllarme", 146),
      Items("ComboBoxAllarme", {147, 148, 149}),
      Control("LabelSogliaUp", 150),
      Control("LabelSogliaDown", 151),
      Control("LabelProgSensore", 152),
      Control("LabelProgSensoreD", 152),
      LongHint("ActionProgInsert", 153, 154),
      LongHint("ActionProgDuplicate", 155, 156),
      LongHint("ActionProgDelete", 157, 158),
      LongHint("ActionProgUnlock", 403, 404),
      NumberedTabs("TabControlProgSensoriA", kCachedProgramPrefix),
      Control("RadioButtonRif", 159),
      Control("LabelRif", 161),
      Control("RadioButtonCurva", 160),
      Control("ButtonModificaCurva", 162),
      Control("LabelDeltaMin", 163),
      Control("LabelDeltaMax", 164),
      Control("LabelUsciteA", 165),
      LongHint("ActionSensorInsert", 169, 170),
      LongHint("ActionSensorDuplicate", 175, 176),
      LongHint("ActionSensorModify", 171, 172),
      LongHint("ActionSensorDelete", 173, 174),
      LongHint("ActionSensorCalibration", 476, 490),
      Headers("StringGridUsciteSensoreA", {166, 168, 167}),
      // Level and digital sensors (the items of ComboBoxUMLiv are made
      // whenever a level sensor shows).
      Control("LabelNomeSensD", 112),
      Control("LabelNumeroLivelli", 178),
      Control("LabelAllarmi", 179),
      Composed("LabelAlarmD1", 180, QStringLiteral("1")),
      Composed("LabelAlarmD2", 180, QStringLiteral("2")),
      Composed("LabelAlarmD3", 180, QStringLiteral("3")),
      Composed("LabelAlarmD4", 180, QStringLiteral("4")),
      Items("ComboAlarmD1", {147, 148, 149}),
      ItemsFrom("ComboAlarmD2", QStringLiteral("ComboAlarmD1")),
      ItemsFrom("ComboAlarmD3", QStringLiteral("ComboAlarmD1")),
      ItemsFrom("ComboAlarmD4", QStringLiteral("ComboAlarmD1")),
      NumberedTabs("TabControlProgSensoriD", kCachedProgramPrefix, QStringLiteral("     ")),
      Control("LabelLivelloAttivazione", 181),
      Control("LabelTempoMax", 182),
      Control("LabelTempoMin", 760),
      Control("LabelTempoAttesa", 981),
      Control("LabelUsciteD", 165),
      Headers("StringGridUsciteSensoreD", {166, 167}),
  };
}

}  // namespace reefdesk
