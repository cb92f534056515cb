#pragma once
// The game's effect and music identifiers and their resource paths: "sound/<n>" and "sound/bgm<n>".
#include <memory>
#include <string>

namespace eng {
class AudioClip;
}

class SoundClassify {
 public:
  enum class SeType : int { Click1 = 0, Click2 = 1, Win = 2 };
  enum class BGMType : int { BGM1 = 0, BGM2 = 1 };

  static std::string SePath(SeType type);
  static std::string BGMPath(BGMType type);
  // The clip through the asset loader, or null.
  static std::shared_ptr<eng::AudioClip> GetSe(SeType type);
  static std::shared_ptr<eng::AudioClip> GetBGM(BGMType type);
};
