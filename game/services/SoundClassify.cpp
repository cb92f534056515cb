/*
 * Turns an effect or music identifier into a resource path from its enum number, then loads the
 * clip through AssetsManager. SeType::Win gives "sound/2", so renumbering an enum value points it
 * at another resource.
 */
#include "game/services/SoundClassify.h"

#include "engine/assets/AudioClip.h"
#include "game/services/AssetsManager.h"

std::string SoundClassify::SePath(SeType type) { return "sound/" + std::to_string(static_cast<int>(type)); }
std::string SoundClassify::BGMPath(BGMType type) { return "sound/bgm" + std::to_string(static_cast<int>(type)); }

std::shared_ptr<eng::AudioClip> SoundClassify::GetSe(SeType type) {
  return AssetsManager::inst().Load<eng::AudioClip>(SePath(type), false);
}

std::shared_ptr<eng::AudioClip> SoundClassify::GetBGM(BGMType type) {
  return AssetsManager::inst().Load<eng::AudioClip>(BGMPath(type), false);
}
