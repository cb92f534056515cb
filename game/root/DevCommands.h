#pragma once
// Developer commands, run against the player's store (zemlo --dev NAME --data-dir DIR):
//   clear-cache      delete every key-value entry (the next launch is a first launch)
//   add-100-money    add 100 coins of Money1 and save the wallet
//   open-all-levels  mark every level of the catalogue passed
//   reset-star       StarManager.ResetStar: the rating prompt may show again
// Each prints what it changed and gives 0; an unknown command prints why and gives a non-zero code.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class DevCommands {
 public:
  using Command = std::function<int(std::ostream& out)>;
  // Installs (or replaces) a command (tests).
  static bool Set(const std::string& name, Command command);
  static int Run(const std::string& name, std::ostream& out);
  static std::vector<std::string> Names();
};
