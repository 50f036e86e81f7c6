// The action rows of the function keys. UsciteShortCut: Programma holds the
// key in bits 0-5 (63 free) and switches the outlet on with bit 7; Uscita
// names the outlet as an output reference. DimmerXYTastiFunzione holds a
// key's dimmer rows with row kind 0 and the model of the unit they act on.
// An action is told by the low byte of its unit's model.
#pragma once

namespace reefdesk::encodings {

inline constexpr int kFunctionKeyCount = 4;

inline constexpr int kOutletModel = 1;       // power units, model 257
inline constexpr int kDimmerLightModel = 5;  // model 261
inline constexpr int kDimmerPumpModel = 7;   // model 263
inline constexpr int kKeyRowKind = 0;

inline constexpr int kKeyMask = 0x3F;
inline constexpr int kFreeKeyOutletRow = 63;
inline constexpr int kKeySwitchOnFlag = 0x80;
constexpr int KeyOfRow(int programma) { return programma & kKeyMask; }
constexpr bool KeyRowSwitchesOn(int programma) { return (programma & kKeySwitchOnFlag) != 0; }
constexpr int KeyOutletProgramma(int key, bool on) {
  return (key & kKeyMask) | (on ? kKeySwitchOnFlag : 0);
}

// The object of a key's action entry: its model and its table row.
constexpr int KeyEntryObject(int model, int row) { return model << 8 | row; }
constexpr int KeyEntryModel(int object) { return object >> 8; }
constexpr int KeyEntryRow(int object) { return object & 0xFF; }

}  // namespace reefdesk::encodings
