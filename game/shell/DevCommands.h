#pragma once
// Developer commands, run against the player's store (zemlo --dev NAME --data-dir DIR):
//   clear-cache      delete every key-value entry (the next launch is a first launch)
//   add-100-money    add 100 coins of Money1 and save the wallet
//   open-all-levels  mark every level of the catalogue passed
//   reset-star       StarManager.ResetStar: filled in by the rating prompt with DevCommands::Set
// Each prints what it changed and gives 0; an unknown or not yet available command prints why and
// gives a non-zero code.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class DevCommands {
 public:
  using Command = std::function<int(std::ostream& out)>;
  // Installs (or replaces) a command; a registrar in the owning manager's source file does this.
  static bool Set(const std::string& name, Command command);
  static int Run(const std::string& name, std::ostream& out);
  static std::vector<std::string> Names();
};

#define ZEMLO_DEV_CONCAT2(a, b) a##b
#define ZEMLO_DEV_CONCAT(a, b) ZEMLO_DEV_CONCAT2(a, b)
#define ZEMLO_DEV_COMMAND(Name, Fn) \
  namespace {                       \
  [[maybe_unused]] const bool ZEMLO_DEV_CONCAT(devCommand_, __LINE__) = ::DevCommands::Set(Name, Fn); \
  }
