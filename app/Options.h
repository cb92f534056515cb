#pragma once
// The command line of zemlo.
#include <optional>
#include <string>

struct AppOptions {
  bool headless = false;
  bool drawOnlyShots = false;  // headless: draw a frame only for a screenshot
  std::string dataDir;
  std::string resources;
  std::string catalogue;
  std::string level;         // a level's share code, opened in play at start-up
  std::optional<int> today;  // the daily puzzle's date as a day number, instead of the clock's
  std::string promoServer;  // cross-promotion server, instead of the settings' one
  std::string lang;
  int width = 720;
  int height = 1280;
  bool sizeGiven = false;  // --size was given: a window opens at that size, not where it was left
  std::optional<unsigned long long> seed;
  int frames = -1;  // run this many frames, then quit (headless runs default to a script's length)
  std::string script;
  std::string screenshot;
  std::string dumpState;
  std::string record;
  std::string dev;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad option fills error and returns false.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* UsageText();
