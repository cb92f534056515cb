/*
 * Converts a screen size to layout units, fixing one reference side.
 */
#include "ui/window/UIManager.h"

UIManager::DesignSize UIManager::ComputeDesignSize(bool hasScaler, float match, float refWidth, float refHeight,
                                                   int screenWidth, int screenHeight) {
  if (!hasScaler) return {screenWidth, screenHeight};
  const float sw = static_cast<float>(screenWidth);
  const float sh = static_cast<float>(screenHeight);
  // A switch, not a blend: at 0.5 or below width wins, so reference width 1000 on a 500x900 screen
  // gives 1000x1800.
  if (match <= 0.5f) {
    const float ratio = sw / refWidth;
    return {static_cast<int>(refWidth), static_cast<int>(sh / ratio)};
  }
  const float ratio = sh / refHeight;
  return {static_cast<int>(sw / ratio), static_cast<int>(refHeight)};
}
