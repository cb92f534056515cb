#pragma once
// Short effects on a growing set of sources (overlapping effects never cut each other off) and one
// looping music source. With IsOneToggle one switch, the effects switch, governs both. Switches live
// in the store under "<product>_IsOpenSe" and "<product>_IsOpenBGM" (1 on; absent reads as on; any
// other value reads as off). The scene object survives scene changes.
#include <memory>
#include <vector>

#include "game/services/SoundClassify.h"
#include "game/services/SoundSource.h"
#include "game/shell/SingerMonoObject.h"

class SoundManager : public SingerMonoObject<SoundManager> {
 public:
  bool IsOneToggle = false;
  bool isOpenSe = true;
  bool isOpenBGM = true;
  eng::Ref<SoundSource> bgm;
  std::vector<eng::Ref<SoundSource>> ses;

  void Fields(eng::FieldVisitor& v) override;

  void Init(bool isOneToggle);
  void PlaySe(SoundClassify::SeType type);
  void PlaySe(const std::shared_ptr<eng::AudioClip>& ac);
  void PlayBgm(SoundClassify::BGMType type);
  void StopBgm();

  bool IsOpenSe() const { return isOpenSe; }
  void IsOpenSe(bool value);
  bool IsOpenBGM() const { return IsOneToggle ? isOpenSe : isOpenBGM; }
  void IsOpenBGM(bool value);

  // The music last asked for, remembered even while music is off.
  SoundClassify::BGMType requestedBgm() const { return _type; }

 private:
  void PlayBgmPrev() { PlayBgm(_type); }
  SoundClassify::BGMType _type = SoundClassify::BGMType::BGM1;
};
