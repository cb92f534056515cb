/*
 * Routes device requests to the installed platform, or to a built-in recording one when none is
 * set, so Device() has an object to return either way. The language override lives apart from both
 * and is read each time the language is asked for. A process reset uninstalls the platform and
 * clears the override and the recorded requests.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/ProcessState.h"
#include "engine/net/Url.h"

namespace eng {

namespace {

constexpr std::size_t kRequestLimit = 10000;

RecordingPlatform& DefaultPlatform() {
  static RecordingPlatform platform;
  return platform;
}

// Not owned: whoever sets it keeps the object alive until another platform or null is set.
Platform* g_platform = nullptr;

std::string& Override() {
  static std::string lang;
  return lang;
}

[[maybe_unused]] const bool registeredReset = (RegisterProcessReset([] {
                                                 g_platform = nullptr;
                                                 Override().clear();
                                                 DefaultPlatform().ClearRequests();
                                               }),
                                               true);

}  // namespace

void RecordingPlatform::Record(std::string line) {
  // At 10000 entries the oldest 1000 go in one block, leaving 9000 before the new one is added, so
  // the costly shift happens once per 1000 requests instead of on each.
  if (requests_.size() >= kRequestLimit) requests_.erase(requests_.begin(), requests_.begin() + kRequestLimit / 10);
  requests_.push_back(std::move(line));
}

std::string RecordingPlatform::SystemLanguage() const {
  const std::string& o = SystemLanguageOverride();
  return o.empty() ? "zh-CN" : o;
}

void RecordingPlatform::Vibrate(int milliseconds) { Record("vibrate " + std::to_string(milliseconds)); }

bool RecordingPlatform::OpenURL(const std::string& url) {
  Record("openurl " + url);
  return !url.empty();
}

void RecordingPlatform::Share(const std::string& text, const std::string& url) { Record("share " + text + " " + url); }

bool RecordingPlatform::SetClipboardText(const std::string& text) {
  Record("clipboard " + text);
  copied_ = text;
  return true;
}

Platform& Device() { return g_platform ? *g_platform : DefaultPlatform(); }
void SetPlatform(Platform* platform) { g_platform = platform; }
void SetSystemLanguageOverride(const std::string& lang) { Override() = lang; }
const std::string& SystemLanguageOverride() { return Override(); }

bool IsWebUrl(const std::string& url) { return IsHttpUrl(url); }

std::filesystem::path DefaultDataDir(const std::string& product) {
  // A relative or empty XDG_DATA_HOME is passed over: with "data" there and HOME=/home/a the
  // result is /home/a/.local/share/<product>. The directory is not created here.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / product;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".local" / "share" / product;
  return std::filesystem::path(product + "-data");
}

}  // namespace eng
