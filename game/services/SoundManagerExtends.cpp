/*
 * Maps sound names to native ids in dic. ReloadSound loads a name once and keeps its id; PlaySound
 * plays only names already in dic, so loading has to come first. Each object copies the installed
 * plugin at construction, so a SetPlugin call affects only objects built after it.
 */
#include "game/services/SoundManagerExtends.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace {
SoundManagerExtends::Plugin& Installed() {
  static SoundManagerExtends::Plugin plugin;
  // The static initializer registers the reset once, on first use; when run, the reset empties the
  // installed plugin.
  static const bool registered = [] {
    eng::RegisterProcessReset([] { Installed() = {}; });
    return true;
  }();
  (void)registered;
  return plugin;
}
}  // namespace

void SoundManagerExtends::SetPlugin(Plugin plugin) { Installed() = std::move(plugin); }

SoundManagerExtends::SoundManagerExtends() : soundObj(Installed()) {
  if (!soundObj.loadSound) eng::Log::Info("SoundManagerExtends: no native sound plugin on this platform; sounds are reported missing");
}

int SoundManagerExtends::loadSound(const std::string& file) { return soundObj.loadSound ? soundObj.loadSound(file) : -1; }

void SoundManagerExtends::playSound(int id, float vol) {
  if (soundObj.playSound) soundObj.playSound(id, vol);
}

void SoundManagerExtends::unloadSound(int id) {
  if (soundObj.unloadSound) soundObj.unloadSound(id);
}

void SoundManagerExtends::ReloadSound(const std::string& soundName) {
  if (dic.count(soundName)) return;
  const int id = loadSound(soundName + ".mp3");
  // A failed load stores nothing, so calling ReloadSound again with the same name retries it.
  if (id == -1) {
    eng::Log::Error("找不到对应音频,soundName=" + soundName);
    return;
  }
  dic[soundName] = id;
}

void SoundManagerExtends::PlaySound(const std::string& soundName, float vol) {
  auto it = dic.find(soundName);
  if (it == dic.end()) {
    eng::Log::Error("找不到对应音频,soundName=" + soundName);
    return;
  }
  playSound(it->second, vol);
}
