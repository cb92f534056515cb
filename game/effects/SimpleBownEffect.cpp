/*
 * Builds a burst of sparks from tweens and replays it on demand. Awake gives the template spark
 * and its clones a position, a colour and a scale tween each, collects them in effs and hides the
 * object. PlayEff moves the object, restarts what effs holds and shows it again. The random draws
 * happen in Awake, not in PlayEff, so changing a setting such as radius or bownTime later does not
 * alter a burst already built.
 */
#include "game/effects/SimpleBownEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(SimpleBownEffect)

namespace {

// The tween of type T on go (a clone carries its template's), stopped until the burst plays.
template <class T>
T* TweenOn(eng::GameObject* go, float duration) {
  T* t = go->GetComponent<T>();
  // Adding only when none is found keeps a clone from getting a second tween of the same type.
  if (t == nullptr) t = go->AddComponent<T>();
  t->SetEnabled(false);
  t->style = eng::TweenStyle::Once;
  t->duration = duration;
  return t;
}

float RandomIn(const glm::vec2& r) { return eng::Random::Range(r.x, r.y); }

}  // namespace

void SimpleBownEffect::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("effCount", effCount);
  v("radius", radius);
  v("eff", eff);
  v("range", range);
  v("moveDistance", moveDistance);
  v("bownTime", bownTime);
  v("minScale", minScale);
  v("effs", effs);
}

void SimpleBownEffect::AddColorTween(eng::GameObject* spark) {
  auto* c = TweenOn<eng::TweenColor>(spark, bownTime);
  const float r0 = eng::Random::Range(0.f, 1.f), g0 = eng::Random::Range(0.f, 1.f), b0 = eng::Random::Range(0.f, 1.f);
  c->from = eng::Color{r0, g0, b0, 6.f};
  const float r1 = eng::Random::Range(0.f, 1.f), g1 = eng::Random::Range(0.f, 1.f), b1 = eng::Random::Range(0.f, 1.f);
  c->to = eng::Color{r1, g1, b1, 0.f};
  effs.emplace_back(c);
}

void SimpleBownEffect::Awake() {
  // Without a template no sparks are built, but the object is still hidden at the end.
  if (eng::GameObject* spark = eff.get(); spark != nullptr && !spark->destroyed()) {
    auto* move = TweenOn<eng::TweenPosition>(spark, bownTime);
    const int fx = eng::Random::Range(0, radius), fy = eng::Random::Range(0, radius);
    move->from = {static_cast<float>(fx), static_cast<float>(fy), 0};
    const float tx = RandomIn(moveDistance), ty = RandomIn(moveDistance);
    move->to = {tx, ty, 0};
    // OnPlayEnd is read when the movement ends, so a handler may be assigned after Awake.
    move->AddOnFinished([this] { UtilsEvent::Excute(OnPlayEnd); });
    effs.emplace_back(move);
    AddColorTween(spark);
    auto* scale = TweenOn<eng::TweenScale>(spark, bownTime);
    // The template starts at the burst object's own scale, while the clones below start at a
    // random one from range.
    scale->from = transform()->localScale();
    scale->to = minScale;
    effs.emplace_back(scale);

    for (int i = 0; i < effCount; ++i) {
      eng::GameObject* copy = eng::Instantiate(spark, transform());
      if (copy == nullptr) continue;
      eng::Transform* t = copy->transform();
      const float s = RandomIn(range);
      t->SetLocalScale({s, s, s});
      // Must come before up() is read below: this random angle decides which way the spark flies.
      t->SetLocalEulerAngles({0, 0, static_cast<float>(eng::Random::Range(0, 360))});
      auto* m = TweenOn<eng::TweenPosition>(copy, bownTime);
      const int cx = eng::Random::Range(-radius, radius), cy = eng::Random::Range(-radius, radius);
      m->from = {static_cast<float>(cx), static_cast<float>(cy), 0};
      // The end point is a distance from moveDistance along the spark's up axis, 100 to 200 by
      // default; the random start is not added to it.
      m->to = t->up() * RandomIn(moveDistance);
      // Only the template spark reports the end of the burst.
      m->ClearOnFinished();
      effs.emplace_back(m);
      AddColorTween(copy);
      auto* sc = TweenOn<eng::TweenScale>(copy, bownTime);
      // Reads the random scale set above, so the shrinking begins at the spark's own size.
      sc->from = t->localScale();
      sc->to = minScale;
      effs.emplace_back(sc);
    }
  }
  Hide();
}

void SimpleBownEffect::PlayEff(const glm::vec3& pos) {
  transform()->SetPosition(pos);
  // The tweens are restarted before the object is shown, so the burst does not appear in the state
  // its last play ended in.
  for (auto& tw : effs) UtilsUGUI::PlayTween(tw.get());
  gameObject()->SetActive(true);
}

void SimpleBownEffect::Hide() { gameObject()->SetActive(false); }
