#pragma once

// The keyboard rules of a drop-down list, kept apart from any widget: Return
// opens the list and confirms the choice, Esc in the open list goes back to
// the confirmed choice, Up and Down wrap around inside the open list and move
// the focus along a chain while it is closed.
class KeyComboRules {
 public:
  enum class Key { Escape, PageUp, PageDown, Left, Right, Up, Down, Other };
  enum class Focus { Stay, Prev, Next };

  // What a key pressed on the combo box does.
  struct Outcome {
    bool consumed = false;      // the key goes no further
    int selectIndex = -1;       // item to select, -1 = none
    bool closeList = false;     // close the open list
    Focus focus = Focus::Stay;  // move the focus along the chain
  };

  // Entering the control: its current item is the confirmed one.
  void Enter(int currentIndex);
  // The user opened the list.
  void DroppedDown() { userOpened_ = true; }

  // Return: true when it confirms `currentIndex`, false when it opens the list.
  bool Return(int currentIndex);
  // After a typed character has been handled: the list is open or not.
  void AfterCharacter(bool listOpen) { userOpened_ = listOpen; }
  // The selected item changed; a change made while the list is closed is
  // confirmed at once.
  void Changed(bool listOpen, int currentIndex);

  Outcome KeyDown(Key key, bool listOpen, int currentIndex, int count);

  int ConfirmedIndex() const { return confirmedIndex_; }
  bool UserOpened() const { return userOpened_; }

 private:
  int confirmedIndex_ = 0;
  bool userOpened_ = false;
};
