#pragma once
// Device services the game asks of the phone: language, vibration, opening links, sharing, the
// store's review prompt. A backend sets the implementation; the default one records requests
// (tests read them) and does nothing else.
#include <filesystem>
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
  // Puts text on the device's clipboard; false when the device refused it (nothing was copied).
  virtual bool SetClipboardText(const std::string& text) = 0;
  // What the game last put on the clipboard (empty before); the device's clipboard may hold
  // something newer from another program.
  virtual const std::string& CopiedText() const = 0;
  virtual const std::vector<std::string>& requests() const = 0;
  // Whether the player asked the device for less motion on screen (a browser's
  // prefers-reduced-motion); false where the device has no such setting or it cannot be read cheaply.
  virtual bool PrefersReducedMotion() const { return false; }
};

// Records every request as "vibrate <ms>", "openurl <url>", "share <text> <url>", "clipboard <text>"
// and does nothing else (the clipboard is its own, in memory). Its language is "zh-CN" unless overridden, so headless runs do not depend on the machine.
class RecordingPlatform : public Platform {
 public:
  std::string SystemLanguage() const override;
  void Vibrate(int milliseconds) override;
  bool OpenURL(const std::string& url) override;
  void Share(const std::string& text, const std::string& url) override;
  bool SetClipboardText(const std::string& text) override;
  const std::string& CopiedText() const override { return copied_; }
  const std::vector<std::string>& requests() const override { return requests_; }
  void ClearRequests() { requests_.clear(); }

 protected:
  void Record(std::string line);

 private:
  std::vector<std::string> requests_;
  std::string copied_;
};

Platform& Device();
void SetPlatform(Platform* platform);
// Overrides the language the default platform reports (--lang).
void SetSystemLanguageOverride(const std::string& lang);
// The override (empty when none); every platform reports it when set.
const std::string& SystemLanguageOverride();

// Whether a link is one the desktop may hand to the system browser: the same check as every
// fetched URL (IsHttpUrl: http or https with a real host).
bool IsWebUrl(const std::string& url);
// $XDG_DATA_HOME/<product>, else ~/.local/share/<product>, else ./<product>-data.
std::filesystem::path DefaultDataDir(const std::string& product);

}  // namespace eng
