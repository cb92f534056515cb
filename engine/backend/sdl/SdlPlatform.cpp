/*
 * Serves device requests through SDL, or through the browser in a page build. Each requesting
 * method first passes its arguments to RecordingPlatform, so a request is recorded even when it is
 * then refused or fails. The locale is read once at construction, while the haptic device is
 * opened at the first positive vibration and kept until destruction.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/net/Url.h"

namespace eng {

SdlPlatform::SdlPlatform() : locale_(PreferredLocale()) {}

SdlPlatform::~SdlPlatform() {
  // The device is closed before its subsystem is shut down, since the handle belongs to that
  // subsystem.
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  if (hapticTried_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

std::string SdlPlatform::PreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales == nullptr) return {};
  std::string tag;
  // SDL ends the list with an entry whose language is null, so this also covers an empty list.
  // Language "pt" with country "BR" gives "pt-BR"; without a country the tag is just "pt".
  if (locales[0].language != nullptr) {
    tag = locales[0].language;
    if (locales[0].country != nullptr && locales[0].country[0] != '\0') tag += std::string("-") + locales[0].country;
  }
  // The list is one allocation, strings included, so it goes only after the tag has copied them.
  SDL_free(locales);
  return tag;
}

std::string SdlPlatform::SystemLanguage() const {
  if (!SystemLanguageOverride().empty()) return SystemLanguageOverride();
  return locale_.empty() ? "en-US" : locale_;
}

void SdlPlatform::Vibrate(int milliseconds) {
  RecordingPlatform::Vibrate(milliseconds);
  if (milliseconds <= 0) return;
  if (!hapticTried_) {
    // Set before the attempt, so a machine without a usable device is probed once and not at every
    // vibration.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      // A device that cannot rumble is dropped, which leaves haptic_ non-null only when it is
      // ready to play.
      if (haptic_ != nullptr && SDL_HapticRumbleInit(haptic_) != 0) {
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
      }
    }
  }
  // No device: vibration is a no-op on this machine.
  if (haptic_ != nullptr) SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(std::min(milliseconds, 5000)));
}

bool SdlPlatform::OpenURL(const std::string& url) {
  RecordingPlatform::OpenURL(url);
  // The check comes before SDL_OpenURL, which would hand other schemes to whatever program the
  // system has for them.
  if (!IsWebUrl(url)) {
    Log::Warning("Not opening '" + EscapeForLog(url) + "': only http and https links with a host open on the desktop");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Could not open " + EscapeForLog(url) + ": " + SDL_GetError());
    return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// A page's text goes to the browser's clipboard (SDL's page driver keeps it to itself). The browser
// allows it for a while after the player's tap, which is when the game copies.
EM_JS(int, zemlo_web_copy, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn("zemlo: copy refused: " + e); });
  return 1;
});
#endif

#ifdef __EMSCRIPTEN__
// The page's media query; a browser without matchMedia asks for nothing.
EM_JS(int, zemlo_web_reduced_motion, (), {
  if (typeof window === "undefined" || !window.matchMedia) return 0;
  return window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
#endif

bool SdlPlatform::PrefersReducedMotion() const {
#ifdef __EMSCRIPTEN__
  return zemlo_web_reduced_motion() != 0;
#else
  return false;
#endif
}

bool SdlPlatform::SetClipboardText(const std::string& text) {
  RecordingPlatform::SetClipboardText(text);
#ifdef __EMSCRIPTEN__
  // True means that the browser took the request. The write finishes later, and a refusal then
  // shows only in the console.
  const bool copied = zemlo_web_copy(text.c_str()) != 0;
  if (!copied) Log::Warning("Could not copy: the browser has no clipboard for this page");
  return copied;
#else
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Could not copy: ") + SDL_GetError());
    return false;
  }
  return true;
#endif
}

void SdlPlatform::Share(const std::string& text, const std::string& url) {
  RecordingPlatform::Share(text, url);
  Log::Info("Share: " + text + " " + url);
}

}  // namespace eng
