/*
 * Picks the starting language into lt, from the GetLanguageType hook when one is set, else from
 * the device's language tag.
 */
#include "game/services/LanguageChecker.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Platform.h"

LanguageManager::LanguageType LanguageChecker::FromSystemLanguage(const std::string& tag) {
  std::string t = tag;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Tags are compared in lower case with hyphens, so "zh_TW" becomes "zh-tw" and gives HANT. The
  // simplified check below runs before the region check: "zh-Hans-HK" gives CN despite its region.
  std::replace(t.begin(), t.end(), '_', '-');
  const bool chinese = t == "zh" || t.rfind("zh-", 0) == 0 || t == "chinese" || t.rfind("chinese", 0) == 0;
  if (!chinese) return LanguageManager::LanguageType::EN;
  // Traditional script, or a region that writes it, unless the tag names the simplified script.
  if (t.find("hans") != std::string::npos || t.find("simplified") != std::string::npos)
    return LanguageManager::LanguageType::CN;
  if (t.find("hant") != std::string::npos || t.find("traditional") != std::string::npos ||
      t.rfind("zh-tw", 0) == 0 || t.rfind("zh-hk", 0) == 0 || t.rfind("zh-mo", 0) == 0)
    return LanguageManager::LanguageType::HANT;
  // Plain "zh" and other regions such as "zh-CN" end here.
  return LanguageManager::LanguageType::CN;
}

void LanguageChecker::Init() {
  if (GetLanguageType) {
    lt = GetLanguageType();
    return;
  }
  lt = FromSystemLanguage(eng::Device().SystemLanguage());
}
