#pragma once
// Detects the player's language from the device (or from a hook that decides instead).
#include <functional>

#include "game/services/LanguageManager.h"
#include "game/shell/SingerObject.h"

class LanguageChecker : public SingerObject<LanguageChecker> {
 public:
  LanguageManager::LanguageType lt = LanguageManager::LanguageType::EN;
  std::function<LanguageManager::LanguageType()> GetLanguageType;

  void Init();
  // Chinese / Simplified Chinese -> CN, Traditional Chinese -> HANT, anything else -> EN.
  static LanguageManager::LanguageType FromSystemLanguage(const std::string& tag);
};
