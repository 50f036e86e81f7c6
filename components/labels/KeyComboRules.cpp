/*
 * Keeps the confirmed index and whether the user opened the list, and turns keys and selection
 * changes into those two values plus an outcome. The caller reports each event with the list's
 * state and carries out the outcome itself.
 */
#include "KeyComboRules.h"

void KeyComboRules::Enter(int currentIndex) {
  userOpened_ = false;
  confirmedIndex_ = currentIndex;
}

bool KeyComboRules::Return(int currentIndex) {
  if (!userOpened_) return false;
  confirmedIndex_ = currentIndex;
  return true;
}

void KeyComboRules::Changed(bool listOpen, int currentIndex) {
  if (listOpen) return;
  userOpened_ = true;
  // With userOpened_ just set, Return confirms instead of refusing; the next call clears the flag
  // again.
  Return(currentIndex);
  AfterCharacter(listOpen);
}

KeyComboRules::Outcome KeyComboRules::KeyDown(Key key, bool listOpen, int currentIndex, int count) {
  Outcome outcome;
  switch (key) {
    case Key::Escape:
      if (listOpen) {
        userOpened_ = false;
        outcome = {true, confirmedIndex_, true, Focus::Stay};
      }
      break;
    case Key::PageUp:
    case Key::PageDown:
      outcome.consumed = !listOpen;
      break;
    case Key::Left:
    case Key::Right:
      outcome.consumed = true;
      break;
    // With 5 items, Up on index 0 selects 4; from 3 the key stays unconsumed.
    case Key::Up:
      if (!listOpen)
        outcome = {true, -1, false, Focus::Prev};
      else if (currentIndex == 0 && count > 0)
        outcome = {true, count - 1, false, Focus::Stay};
      break;
    case Key::Down:
      if (!listOpen)
        outcome = {true, -1, false, Focus::Next};
      else if (currentIndex == count - 1 && count > 0)
        outcome = {true, 0, false, Focus::Stay};
      break;
    case Key::Other:
      break;
  }
  return outcome;
}
