#pragma once
// Texts in Simplified Chinese, English or Traditional Chinese. The Simplified Chinese wording is the
// key of every text: GetTxt("是") gives "是", "Yes" or "是" from the table "table/Language". A text
// with no row shows as its key (and logs "没有对应语言,key=<key>").
#include <map>
#include <string>
#include <vector>

#include "game/services/LanguageList.h"
#include "game/shell/SingerObject.h"
#include "game/shell/UtilsEvent.h"

class KelLanguageComponent;

class LanguageManager : public SingerObject<LanguageManager> {
 public:
  enum class LanguageType : int { EN = 0, CN = 1, HANT = 2 };

  static constexpr const char* OnLanguageChangeKey = "OnLanguageChangeKey";
  Multicast<> OnLanguageChange;
  std::map<std::string, Language> languages;
  bool isInit = false;
  // Titles for a language picker, in this order; nothing in this game reads them.
  static const std::vector<std::string> languageTitle;

  // Builds the key map and picks the language (stored choice, else the device's), once. A language
  // given on the command line (--lang, see SetCommandLineLanguage) wins over the stored choice.
  void Init();
  LanguageType languageType() const { return _languageType; }
  // Switches the language: stores it, calls OnLanguageChange, then dispatches "OnLanguageChange"
  // and "OnLanguageChangeKey". Runs in full even when the value does not change.
  void languageType(LanguageType value);
  // The device language was named on the command line: it wins over a stored choice.
  static void SetCommandLineLanguage(bool given);
  // The player's choice: none stored means the device's language is followed.
  bool FollowsDevice() const;
  // Forgets the stored choice and switches to the device's language, raising the same events.
  void FollowDevice();

  std::string GetTxt(const std::string& key);
  // Without Init: called before it, nothing is found.
  std::string GetTxt(const std::string& key, LanguageType type);
  std::string GetTxt(const KelLanguageComponent* lanCom) const;

 private:
  void Apply(LanguageType value);
  LanguageType _languageType = LanguageType::EN;
};
