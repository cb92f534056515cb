#pragma once
// Device services on the desktop: the system language from SDL's preferred locales (--lang wins),
// links opened in the browser (http and https only), vibration as a rumble of the first haptic
// device when there is one, the clipboard through SDL (the browser's clipboard in a page). Sharing
// only logs. Every request is recorded as on the default platform.
#include <string>

#include "engine/platform/Platform.h"

struct _SDL_Haptic;

namespace eng {

class SdlPlatform : public RecordingPlatform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  std::string SystemLanguage() const override;
  void Vibrate(int milliseconds) override;
  bool OpenURL(const std::string& url) override;
  void Share(const std::string& text, const std::string& url) override;
  // SDL's clipboard (the window system's); the browser's in a page.
  bool SetClipboardText(const std::string& text) override;
  // The page's prefers-reduced-motion in a browser; false on the desktop, where SDL has no such
  // query and asking the desktop's settings would cost a process at start-up.
  bool PrefersReducedMotion() const override;

  // "zh-CN" style tag of SDL's first preferred locale; empty when SDL knows none.
  static std::string PreferredLocale();

 private:
  std::string locale_;
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticTried_ = false;
};

}  // namespace eng
