#pragma once
// An on-screen frame-rate counter: "FPS:<n>" in red at 100,100 from the top-left corner of the
// screen, recomputed every UpdateInterval seconds. It draws on an overlay canvas of its own.
#include <string>

#include "game/shell/SingerMonoObject.h"

namespace eng {
class Text;
}

class ShowFPS : public SingerMonoObject<ShowFPS> {
 public:
  float UpdateInterval = 0.5f;
  float _lastInterval = 0;
  int _frames = 0;
  float _fps = 0;
  float curTime = 0;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  std::string label() const;

 private:
  eng::Ref<eng::Text> bb;  // the label, styled as the counter asks: red, size 40, nothing behind it
};
