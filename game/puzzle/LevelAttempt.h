#pragma once
// What an unfinished attempt at a level carries across leaving the level and restarts of the app:
// whether a hint capped it at one star, and whether a paid hint is still open for the level (the
// player left or restarted while it was on show, so the next hint there is free). An attempt
// starts at the level's start and ends with its win; Restart starts a new one.
//
// Kept in the key-value store, one int entry a level under "<product>_attempt_<board>" (with
// "_custom" before the board when a catalogue file is played instead of the shipped one), where
// <board> is the level's start board as text: any level has one, from the catalogue or not. An
// empty state has no entry. Each change is written at once.
#include <string>

struct CarDataList;

class LevelAttempt {
 public:
  struct State {
    bool capped = false;    // a hint was taken in this attempt: its win earns one star
    bool hintKept = false;  // a paid hint is open: the next hint on this level costs nothing

    bool operator==(const State&) const = default;
  };

  static std::string Key(const CarDataList& level);
  static State Load(const CarDataList& level);
  static void Store(const CarDataList& level, State state);
};
