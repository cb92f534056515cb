#pragma once
// The vibration switch and the short vibration a drag start gives. The switch is stored at once
// under "<product>_IsOpenShake" (1 on, 0 off; on when absent).
#include <string>

#include "game/shell/SingerObject.h"

class ShakeManager : public SingerObject<ShakeManager> {
 public:
  static constexpr int kVibrateMilliseconds = 30;

  void Init();
  bool IsOpenShake() const { return isOpenShake; }
  void IsOpenShake(bool value);
  // Vibrates once when the switch is on.
  void Shake();
  std::string Key() const;

 private:
  bool isOpenShake = true;
};
