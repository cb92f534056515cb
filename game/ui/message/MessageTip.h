#pragma once
// A pooled toast: a text that goes back to the pool "messageTip" after its seconds, counted in
// whole fixed steps by its countdown. An optional fade tween plays forward when the toast comes up
// and in reverse over the toast's last moments, so that it fades in and out within its time.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
class Tweener;
}  // namespace eng
class CutDown;

class MessageTip : public eng::Component {
 public:
  static constexpr const char* PoolKey = "messageTip";

  eng::Ref<CutDown> cutDown;
  eng::Ref<eng::Text> txt;
  eng::Ref<eng::Tweener> fade;

  void ShowMessageTip(const std::string& content, float second);
  void Hide();

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  bool fadingOut_ = false;
};
