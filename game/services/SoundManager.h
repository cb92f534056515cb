#pragma once
// Short effects on a growing set of sources (overlapping effects never cut each other off) and one
// looping music source. With IsOneToggle one switch, the effects switch, governs both. Switches live
// in the store under "<product>_IsOpenSe" and "<product>_IsOpenBGM" (1 on; absent reads as on; any
// other value reads as off). The scene object survives scene changes.
//
// With UseSplitSwitches music and effects have a switch each, kept under "<product>_IsOpenMusic" and
// "<product>_IsOpenSfx". A store of the one-switch days has only "_IsOpenSe", which then sets both.
// Every change also writes "_IsOpenSe" (on while either is on), so a one-switch build reads the
// player's wish for sound; when that key no longer agrees with the two, a one-switch build changed
// it since, and it sets both again.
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
  // Separate switches for music and effects from now on, read from the store as above.
  void UseSplitSwitches();
  bool SplitSwitches() const { return split_; }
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
  void WriteOneSwitchKey();
  bool split_ = false;
  SoundClassify::BGMType _type = SoundClassify::BGMType::BGM1;
};
