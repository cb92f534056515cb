/*
 * Plays effects and music according to on/off switches kept in the store. Init reads the switches,
 * finds or adds the music source and leaves split mode, so UseSplitSwitches has to come after it.
 * Playing checks the switch at the moment of the call, and the setters save a change and, where it
 * concerns music, start or stop the track.
 */
#include "game/services/SoundManager.h"

#include "engine/assets/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shell/GameSettings.h"

ENG_REGISTER_COMPONENT(SoundManager)

namespace {
eng::KeyValueStore& Store() { return eng::Engine::Get().store(); }
}  // namespace

void SoundManager::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("IsOneToggle", IsOneToggle);
  v("isOpenSe", isOpenSe);
  v("isOpenBGM", isOpenBGM);
  v("bgm", bgm);
  v("_type", _type);
}

void SoundManager::Init(bool isOneToggle) {
  ses.clear();
  split_ = false;
  IsOneToggle = isOneToggle;
  isOpenSe = Store().GetInt(GameSettings::Key("_IsOpenSe"), 1) == 1;
  isOpenBGM = Store().GetInt(GameSettings::Key("_IsOpenBGM"), 1) == 1;
  bgm = GetComponent<SoundSource>();
  if (!bgm) bgm = gameObject()->AddComponent<SoundSource>();
  bgm->loop = true;
  gameObject()->DontDestroyOnLoad();
}

void SoundManager::UseSplitSwitches() {
  IsOneToggle = false;
  split_ = true;
  auto& store = Store();
  const std::string sfxKey = GameSettings::Key("_IsOpenSfx"), musicKey = GameSettings::Key("_IsOpenMusic");
  const bool old = store.GetInt(GameSettings::Key("_IsOpenSe"), 1) == 1;
  // Both split keys must exist to count; with either absent, both switches take the old one and
  // nothing is written until a setter runs.
  if (!store.HasKey(sfxKey) || !store.HasKey(musicKey)) {
    isOpenSe = isOpenBGM = old;
    return;
  }
  isOpenSe = store.GetInt(sfxKey, 1) == 1;
  isOpenBGM = store.GetInt(musicKey, 1) == 1;
  // With effects 0 and music 1 stored, an old key of 1 agrees and both are kept; an old key of 0
  // disagrees and turns both off.
  if (old != (isOpenSe || isOpenBGM)) isOpenSe = isOpenBGM = old;
}

void SoundManager::WriteOneSwitchKey() { Store().SetInt(GameSettings::Key("_IsOpenSe"), isOpenSe || isOpenBGM ? 1 : 0); }

void SoundManager::PlaySe(SoundClassify::SeType type) {
  if (!isOpenSe) return;
  PlaySe(SoundClassify::GetSe(type));
}

void SoundManager::PlaySe(const std::shared_ptr<eng::AudioClip>& ac) {
  if (!isOpenSe) return;
  // Reuses the first idle source and adds one only when all are busy, so the list grows no longer
  // than the most effects that overlapped.
  for (const auto& s : ses) {
    SoundSource* src = s.get();
    if (src != nullptr && !src->isPlaying()) {
      src->clip = ac;
      src->Play();
      return;
    }
  }
  SoundSource* src = gameObject()->AddComponent<SoundSource>();
  src->clip = ac;
  ses.push_back(src);
  src->Play();
}

void SoundManager::PlayBgm(SoundClassify::BGMType type) {
  // Remembered before the switch is checked, so that turning music on later starts the track asked
  // for meanwhile.
  _type = type;
  if (!IsOpenBGM()) return;
  auto clip = SoundClassify::GetBGM(type);
  if (clip && bgm) {
    bgm->clip = clip;
    bgm->Play();
  }
}

void SoundManager::StopBgm() {
  if (bgm) bgm->Stop();
}

void SoundManager::IsOpenSe(bool value) {
  isOpenSe = value;
  if (split_) {
    Store().SetInt(GameSettings::Key("_IsOpenSfx"), value ? 1 : 0);
    // The other switch is saved too, because UseSplitSwitches ignores the pair unless both keys
    // are present.
    Store().SetInt(GameSettings::Key("_IsOpenMusic"), isOpenBGM ? 1 : 0);
    WriteOneSwitchKey();
    return;
  }
  Store().SetInt(GameSettings::Key("_IsOpenSe"), value ? 1 : 0);
  if (IsOneToggle) {
    if (value) PlayBgmPrev();
    else StopBgm();
  }
}

void SoundManager::IsOpenBGM(bool value) {
  if (IsOneToggle) {
    IsOpenSe(value);
    return;
  }
  isOpenBGM = value;
  if (split_) {
    Store().SetInt(GameSettings::Key("_IsOpenMusic"), value ? 1 : 0);
    Store().SetInt(GameSettings::Key("_IsOpenSfx"), isOpenSe ? 1 : 0);
    WriteOneSwitchKey();
  } else {
    Store().SetInt(GameSettings::Key("_IsOpenBGM"), value ? 1 : 0);
  }
  if (value) PlayBgmPrev();
  else StopBgm();
}
