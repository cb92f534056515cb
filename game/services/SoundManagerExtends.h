#pragma once
// Effect player over the maker's native Android sound plugin (a sound pool loading "<name>.mp3").
// Where there is no plugin (the desktop, headless runs), loading finds nothing: every sound is
// reported missing and none is played; the construction logs this once.
#include <functional>
#include <map>
#include <string>

#include "game/shell/SingerObject.h"

class SoundManagerExtends : public SingerObject<SoundManagerExtends> {
 public:
  // The native plugin's calls; a platform layer with the plugin fills them in. Unset: no plugin.
  struct Plugin {
    std::function<int(const std::string& file)> loadSound;  // id, or -1 when the file is not found
    std::function<void(int id, float vol)> playSound;
    std::function<void(int id)> unloadSound;
  };
  static void SetPlugin(Plugin plugin);

  std::map<std::string, int> dic;

  SoundManagerExtends();
  void PlaySound(const std::string& soundName, float vol);
  void ReloadSound(const std::string& soundName);

 private:
  int loadSound(const std::string& file);
  void playSound(int id, float vol);
  void unloadSound(int id);
  Plugin soundObj;
};
