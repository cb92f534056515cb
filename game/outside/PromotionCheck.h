#pragma once
// Checks a cross-promotion catalogue document (and, when given, the folder of its icons) with the
// rules the game applies when it reads one, so a studio finds out before publishing what players
// would see: what the game refuses outright (errors), what it quietly drops or replaces
// (warnings), and which entries each screen position would list.
#include <filesystem>
#include <string>
#include <vector>

struct PromotionFinding {
  enum class Level { Error, Warning };
  Level level = Level::Error;
  std::string where;  // "document", "entry 3 (id 12)", "icon 12"
  std::string text;
};

struct PromotionCheckResult {
  std::vector<PromotionFinding> findings;
  int entries = 0;               // entries the game would keep
  std::vector<int> mainPageIds;  // what the more-games screen would list, in order, for appId
  bool ok() const;               // no errors
};

namespace eng {
class Font;
}

// text: the document; iconDir: the folder holding InterpolateIcon/<id>.jpg (empty: not checked);
// appId: the catalogue id of the game that reads it (entries filtered for it are left out);
// titleFont: the font the list draws titles with (null: not checked), so that a title with
// characters the game cannot draw is reported.
PromotionCheckResult CheckPromotionCatalogue(const std::string& text, const std::filesystem::path& iconDir, int appId,
                                             const eng::Font* titleFont = nullptr);
// An Android package name: dot-separated identifiers, at least two (what the store links accept).
bool IsAndroidPackageName(const std::string& s);
