/*
 * Keeps a row of dots flowing along an aiming line. Awake clones the dots and records each one's
 * place on the straight, unrotated line in poses; Update advances those places, rotates them with
 * the object and folds them back at the side walls. poses and tfs are parallel lists, so an index
 * means the same dot in both. Rotation and reflection go into temp, so poses stays straight for
 * the next frame.
 */
#include "game/effects/ShootLine.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

ENG_REGISTER_COMPONENT(ShootLine)

void ShootLine::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("MaxL", MaxL);
  v("StartY", StartY);
  v("maxBall", maxBall);
  v("speed", speed);
  v("minScale", minScale);
  v("BallRadius", BallRadius);
  v("unitCanRotation", unitCanRotation);
  v("sources", sources);
  v("ballParent", ballParent);
  v("width", width);
  v("halfWidth", halfWidth);
}

void ShootLine::Awake() {
  // Taken before StartY is added to MaxL: mv is the wrap distance, while MaxL becomes the far
  // end's y. The defaults give a wrap of 1200, an end at 1250 and dots 40 apart.
  mv = {0, static_cast<float>(MaxL), 0};
  const int spacing = maxBall > 0 ? MaxL / maxBall : 0;
  MaxL += StartY;
  // The walls move in by one ball radius so that a dot's edge, not its centre, meets them: 540 and
  // 270 become 500 and 250.
  width -= 2 * BallRadius;
  halfWidth -= BallRadius;
  eng::GameObject* source = sources.get();
  if (source == nullptr || source->destroyed()) return;
  eng::Transform* parent = ballParent.get();
  if (parent == nullptr) parent = transform();
  for (int k = 0; k < maxBall; ++k) {
    eng::GameObject* dot = eng::Instantiate(source, parent);
    if (dot == nullptr) continue;
    dot->SetActive(true);
    poses.push_back({0, static_cast<float>(StartY + k * spacing), 0});
    tfs.emplace_back(dot->transform());
  }
}

float ShootLine::Reflect(float x, int& bounces) const {
  const auto w = static_cast<float>(width), hw = static_cast<float>(halfWidth);
  if (x > hw) {
    // With w 500 and hw 250, an x of 300 is mirrored to 200.
    x = w - x;
    ++bounces;
  }
  if (x < -hw) {
    x = -w - x;
    ++bounces;
  }
  // Needed when the left wall throws the point past the right one: -800 becomes 300 above and 200
  // here, two bounces.
  if (x > hw) {
    x = w - x;
    ++bounces;
  }
  return x;
}

void ShootLine::Update() {
  const glm::quat world = transform()->rotation();
  for (std::size_t i = 0; i < poses.size() && i < tfs.size(); ++i) {
    glm::vec3& p = poses[i];
    if (speed != 0) {
      p += glm::vec3(0, speed, 0);
      // Going back by exactly mv keeps the spacing: with the defaults, 1251 becomes 51.
      if (p.y > static_cast<float>(MaxL)) p -= mv;
    }
    if (unitCanRotation) rot = transform()->eulerAngles();
    temp = world * p;
    int bounces = 0;
    temp.x = Reflect(temp.x, bounces);
    // Each bounce mirrors the heading: 30 degrees becomes 150 after one and 30 again after two.
    if (unitCanRotation)
      for (int b = 0; b < bounces; ++b) rot.z = 180 - rot.z;
    eng::Transform* dot = tfs[i].get();
    if (dot == nullptr || dot->destroyed()) continue;
    if (minScale != 1) {
      // Halfway to MaxL with minScale 0.3 the scale is 1 - 0.5 * 0.7 = 0.65.
      const float s = 1 - glm::length(p) / static_cast<float>(MaxL) * (1 - minScale);
      dot->SetLocalScale({s, s, s});
    }
    dot->SetLocalPosition(temp);
    if (unitCanRotation) dot->SetEulerAngles(rot);
  }
}
