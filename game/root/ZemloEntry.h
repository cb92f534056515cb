#pragma once
// The game's entry, in the composition root: the scene's entry component whose start-up is the one
// ordered list of game/root/Startup.cpp, and the developer commands as entry operations.
#include "game/shell/ProjectEntry.h"

class ZemloEntry : public ProjectEntry {
 public:
  // The running entry, set as the first act of the game's start-up and never cleared (but by a
  // process reset).
  static ZemloEntry* inst;

  // The toasts' language keys shown at start-up: the store cannot be written; the stored file could
  // not be read and was moved aside.
  static const char* const kNotSavingText;
  static const char* const kSetAsideText;

  // Developer commands (also offered on the command line, see DevCommands).
  void ResetStar();
  void Add100Money();
  void OpenAllCp();

  // The start-up's first step: this entry becomes the running one.
  void BecomeRunning();

 protected:
  void Startup() override;
  // Going to the background keeps the wallet.
  void DoSave() override;
};
