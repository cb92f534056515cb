/*
 * Animates a win celebration from one running clock, t_. OnEnable resets the clock, decides
 * between the moving and the still form, and scatters one Piece per confetti element; Update then
 * derives rays, banner and sparkles directly from the clock, while confetti is moved step by step
 * from its stored position and speed. The pieces are matched to the confetti elements by index.
 */
#include "game/screens/Zemlo_WinEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/shell/ReducedMotion.h"

ENG_REGISTER_COMPONENT(Zemlo_WinEffect)

void Zemlo_WinEffect::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("backdrop", backdrop);
  v("rays", rays);
  v("banner", banner);
  v("bannerScale", bannerScale);
  v("sparkles", sparkles);
  v("confetti", confetti);
  v("raysSpeed", raysSpeed);
  v("popTime", popTime);
  v("fallSpeed", fallSpeed);
  v("showerTime", showerTime);
}

namespace {
// Without a rect transform the effect still gets a usable area of 720 by 1280.
glm::vec2 AreaOf(const eng::Component* c) {
  auto* rt = c->gameObject()->rectTransform();
  return rt ? rt->size() : glm::vec2{720, 1280};
}
}  // namespace

void Zemlo_WinEffect::Scatter(Piece& p, bool fromTop) const {
  const glm::vec2 area = AreaOf(this);
  // Positions are measured from the centre of the area, so half its width lies on either side and
  // the top edge is at plus half its height.
  p.x = eng::Random::Range(-0.5f, 0.5f) * area.x;
  // The first burst fills the upper half at once; later pieces come in from above the top edge.
  p.y = fromTop ? area.y * 0.5f + eng::Random::Range(20.0f, 160.0f) : eng::Random::Range(0.0f, 0.5f) * area.y;
  p.vx = eng::Random::Range(-40.0f, 40.0f);
  // Negative is downward. The spread keeps pieces from falling in one sheet: a fallSpeed of 260
  // gives 182 to 338 units a second.
  p.vy = -fallSpeed * eng::Random::Range(0.7f, 1.3f);
  p.spin = eng::Random::Range(-360.0f, 360.0f);
  p.angle = eng::Random::Range(0.0f, 360.0f);
  p.sway = eng::Random::Range(0.0f, 6.28f);
}

void Zemlo_WinEffect::OnEnable() {
  if (backdrop) backdrop->SetActive(true);
  t_ = 0;
  // Read once per activation, so a change of the setting takes effect the next time the object is
  // enabled.
  calm_ = ReducedMotion::On();
  for (const auto& c : confetti)
    if (c) c->gameObject()->SetActive(!calm_);
  pieces_.assign(confetti.size(), Piece{});
  for (auto& p : pieces_) Scatter(p, false);
  // Poses everything at once, so the end state of an earlier run does not show before the next
  // regular update.
  Update();
}

void Zemlo_WinEffect::OnDisable() {
  if (backdrop) backdrop->SetActive(false);
}

void Zemlo_WinEffect::Update() {
  const float dt = eng::Time::deltaTime();
  t_ += dt;
  // The still form writes its poses on every update, so a bannerScale set after activation is
  // still picked up.
  if (calm_) {
    if (rays) {
      rays->SetLocalEulerAngles({0, 0, 0});
      rays->SetLocalScale({1, 1, 1});
    }
    if (banner) banner->SetLocalScale({bannerScale, bannerScale, 1});
    for (const auto& s : sparkles)
      if (s) {
        s->SetLocalScale({1, 1, 1});
        s->SetLocalEulerAngles({0, 0, 0});
      }
    return;
  }
  // Runs from 0 to 1 over popTime and stays there; a popTime of 0 skips the growth and avoids
  // dividing by zero.
  const float pop = popTime > 0 ? std::min(1.0f, t_ / popTime) : 1.0f;
  // A little overshoot makes the pop read as a burst.
  const float grow = pop < 1.0f ? pop * (1.15f - 0.15f * pop) : 1.0f;
  if (rays) {
    rays->SetLocalEulerAngles({0, 0, -raysSpeed * t_});
    rays->SetLocalScale({grow, grow, 1});
  }
  if (banner) banner->SetLocalScale({grow * bannerScale, grow * bannerScale, 1});
  for (std::size_t i = 0; i < sparkles.size(); ++i) {
    if (!sparkles[i]) continue;
    // Each sparkle swings between 0.40 and 1.10 of the grown size; the 1.7 offset per index keeps
    // neighbours out of step.
    const float s = grow * (0.75f + 0.35f * std::sin(t_ * 5.0f + static_cast<float>(i) * 1.7f));
    sparkles[i]->SetLocalScale({s, s, 1});
    sparkles[i]->SetLocalEulerAngles({0, 0, 40.0f * t_ + static_cast<float>(i) * 25.0f});
  }
  const glm::vec2 area = AreaOf(this);
  // Bounded by both lists, as confetti is public and may change size after OnEnable sized the
  // pieces.
  for (std::size_t i = 0; i < confetti.size() && i < pieces_.size(); ++i) {
    Piece& p = pieces_[i];
    p.x += (p.vx + 50.0f * std::sin(t_ * 3.0f + p.sway)) * dt;
    p.y += p.vy * dt;
    p.angle += p.spin * dt;
    // A piece goes back above the top only once it is 40 units below the bottom edge, at y under
    // -680 for a height of 1280. After showerTime pieces just keep falling, which ends the shower.
    if (p.y < -area.y * 0.5f - 40.0f && t_ < showerTime) Scatter(p, true);
    if (!confetti[i]) continue;
    confetti[i]->SetAnchoredPosition({p.x, p.y});
    confetti[i]->SetLocalEulerAngles({0, 0, p.angle});
  }
}
