#pragma once
// Device services the game asks of the phone: language, vibration, opening links, sharing, the
// store's review prompt. A backend sets the implementation; the default one records requests
// (tests read them) and does nothing else.
#include <string>
#include <vector>

namespace eng {

class Platform {
 public:
  virtual ~Platform() = default;
  // BCP-47-ish system language: "zh-CN", "zh-TW", "zh-HK", "en-US", ...
  virtual std::string SystemLanguage() const = 0;
  virtual void Vibrate(int milliseconds) = 0;
  virtual bool OpenURL(const std::string& url) = 0;
  virtual void Share(const std::string& text, const std::string& url) = 0;
  virtual const std::vector<std::string>& requests() const = 0;
};

Platform& Device();
void SetPlatform(Platform* platform);
// Overrides the language the default platform reports (--lang).
void SetSystemLanguageOverride(const std::string& lang);

}  // namespace eng
