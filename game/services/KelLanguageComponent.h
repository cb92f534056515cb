#pragma once
// A text element that fills itself in the current language when it is created and again on every
// language change. Table mode looks `key` up in the language table; self-content mode
// (useSelfContent) takes `key`, `en` and `hant` from the component itself.
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class KelLanguageComponent : public eng::Component {
 public:
  std::string key;
  bool useSelfContent = false;
  std::string en;
  std::string hant;
  eng::Ref<eng::Text> txt;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // Fills the text element in the current language.
  void ApplyText();

 private:
  void OnLanguageChange(const std::any&);
  bool registered_ = false;
};
