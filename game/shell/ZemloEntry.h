#pragma once
// The game's entry: the game's own start-up after the managers (catalogue and progress, main menu,
// first-launch coin, first-play flag, music, cross-promotion, rating prompt).
#include "game/shell/ProjectEntry.h"

class ZemloEntry : public ProjectEntry {
 public:
  // The running entry, set as the first act of the game's start-up and never cleared (but by a
  // process reset).
  static ZemloEntry* inst;

  int starLvl = 3;
  float starRate = 0.5f;
  // The toasts' language keys shown at start-up: the store cannot be written; the stored file could
  // not be read and was moved aside.
  static const char* const kNotSavingText;
  static const char* const kSetAsideText;

  void Fields(eng::FieldVisitor& v) override;

  bool isFirstPlayGame() const { return isFirstPlayGame_; }
  // The first pass of any level: isFirstPlayGame becomes false and "<product>_IsFirstGame" 1, once.
  void SetPlayPass();

  // Developer commands (also offered on the command line, see DevCommands).
  void ResetStar();
  void Add100Money();
  void OpenAllCp();

 protected:
  void DoInit() override;
  void DoSave() override {}

 private:
  void isFirstPlayGame(bool value) { isFirstPlayGame_ = value; }
  bool isFirstPlayGame_ = false;
};
