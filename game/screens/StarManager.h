#pragma once
// Decides whether the rating prompt appears: by chance (showRate) and only while it has not been
// shown in this run nor answered before. The answered-flag lives under "isNoShowedStar" (no
// product prefix): 1 = answered, never ask again.
#include <string>

#include "engine/core/Object.h"
#include "game/shell/SingerObject.h"

class StarUI;

class StarManager : public SingerObject<StarManager> {
 public:
  static inline const std::string cacheKeyIsNoShowed = "isNoShowedStar";

  bool hasShare = true;
  float showRate = 0.3f;
  eng::Ref<StarUI> starUI;
  bool isNoShow = false;
  bool isShowed = false;

  void Init(bool _hasShare, StarUI* _startUI, float _showRate = 0.3f);
  // Shows the prompt with probability showRate, unless it was shown or answered already.
  void ShowStarPanel();
  // The prompt was answered: no more prompts this run, nor (with hasShare) ever.
  void SetNoShowAny();
  // Forgets the answer.
  void ResetStar();
};
