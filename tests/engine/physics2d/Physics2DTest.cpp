/*
 * Checks 2D raycasts against box colliders in a live scene. A table of ray cases drives one
 * parameterised test, which builds the listed boxes, casts one ray and compares collider,
 * distance, point and normal with values worked out by hand. Separate tests cover what a single
 * ray cannot show: parent transforms, filtered queries, colliders that are disabled, inactive or
 * destroyed, and templates kept outside the scene. Those share a fixture whose 2x2 boxes mostly
 * sit on the x axis, in the path of a ray from the origin. Most queries follow a change with no
 * frame in between, so they also require that the change takes effect at once.
 */
#include "engine/physics2d/Physics2D.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::BoxCollider2D;
using eng::GameObject;
using eng::Physics2D;

// Used as the ray length where a case sets no limit on distance.
constexpr float kInf = std::numeric_limits<float>::infinity();
// A mask has one bit per layer, so shifting 1 by the layer number selects that layer alone.
const std::uint32_t kCarMask = 1u << eng::Layers::Car;
const std::uint32_t kDefaultMask = 1u << eng::Layers::Default;

// A box to build for a case. The fields after position have defaults, so {"a", {10, 0}} is an
// upright 2x2 box on the default layer covering x from 9 to 11 and y from -1 to 1.
struct Box {
  std::string name;
  glm::vec2 position;
  glm::vec2 size{2, 2};
  float rotation = 0;  // degrees about z
  int layer = eng::Layers::Default;
  glm::vec2 offset{0, 0};
};

// One ray with its expected result. Rows that expect a miss stop at the empty hitName, and the
// remaining fields are then not compared.
struct RayCase {
  std::string label;
  std::vector<Box> boxes;
  glm::vec2 origin;
  glm::vec2 direction;
  float distance;
  std::uint32_t mask;
  std::string hitName;  // empty: no hit
  float hitDistance = 0;
  glm::vec2 hitPoint{0, 0};
  glm::vec2 hitNormal{0, 0};
};

// The distance from the centre of a 2x2 box to its corner, about 1.414; turned by 45 degrees the
// box reaches this far along each axis.
const float kDiag = std::sqrt(2.f);

// Distances are in world units whatever the length of the direction: {5, 0} still gives 9. In the
// diagonal case the ray climbs from y -9 to the bottom face at y -1, 8 units on each axis, so it
// travels 8 * kDiag and arrives at x 10. A ray that starts inside a box or on its edge hits at
// distance 0, at its own origin, with a normal opposite to its direction. A limit equal to the
// distance still hits, while 8.9 falls short of 9.
std::vector<RayCase> Cases() {
  // The upright box that most rows share; its near face for a ray from the origin is at x 9.
  const Box a{"a", {10, 0}};
  // In the rotated cases the box is a diamond. At height 1.2 its left side lies kDiag - 1.2, about
  // 0.214, from the centre, so the hit is near x 9.786. The 6x2 box turned by 90 degrees stands 6
  // tall with its top at y 3, which a ray from y 10 reaches after 7. The row with two boxes lists
  // the far one first, so returning the first collider created would fail.
  return {
      {"straight hit", {a}, {0, 0}, {1, 0}, kInf, Physics2D::AllLayers, "a", 9, {9, 0}, {-1, 0}},
      {"unnormalised direction", {a}, {0, 0}, {5, 0}, kInf, Physics2D::AllLayers, "a", 9, {9, 0}, {-1, 0}},
      {"pointing away", {a}, {0, 0}, {-1, 0}, kInf, Physics2D::AllLayers, ""},
      {"passing above", {a}, {0, 1.5f}, {1, 0}, kInf, Physics2D::AllLayers, ""},
      {"too short", {a}, {0, 0}, {1, 0}, 8.9f, Physics2D::AllLayers, ""},
      {"exactly long enough", {a}, {0, 0}, {1, 0}, 9, Physics2D::AllLayers, "a", 9, {9, 0}, {-1, 0}},
      {"from above, downwards", {a}, {10, 5}, {0, -1}, kInf, Physics2D::AllLayers, "a", 4, {10, 1}, {0, 1}},
      {"diagonal onto the bottom face", {a}, {2, -9}, {1, 1}, kInf, Physics2D::AllLayers, "a", 8 * kDiag, {10, -1},
       {0, -1}},
      {"start inside", {a}, {10.5f, 0.5f}, {1, 0}, 3, Physics2D::AllLayers, "a", 0, {10.5f, 0.5f}, {-1, 0}},
      {"start on the edge, pointing away", {a}, {9, 0}, {-1, 0}, 3, Physics2D::AllLayers, "a", 0, {9, 0}, {1, 0}},
      {"zero length from inside", {a}, {10, 0}, {1, 0}, 0, Physics2D::AllLayers, "a", 0, {10, 0}, {-1, 0}},
      {"zero direction outside", {a}, {0, 0}, {0, 0}, kInf, Physics2D::AllLayers, ""},
      {"rotated 45 degrees: corner comes first",
       {{"r", {10, 0}, {2, 2}, 45}}, {0, 0}, {1, 0}, kInf, Physics2D::AllLayers, "r", 10 - kDiag, {10 - kDiag, 0},
       {-kDiag / 2, kDiag / 2}},
      {"rotated box reaches a ray the upright one misses",
       {{"r", {10, 0}, {2, 2}, 45}}, {0, 1.2f}, {1, 0}, kInf, Physics2D::AllLayers, "r", 10 - (kDiag - 1.2f),
       {10 - (kDiag - 1.2f), 1.2f}, {-kDiag / 2, kDiag / 2}},
      {"rotated 90 degrees swaps width and height",
       {{"r", {10, 0}, {6, 2}, 90}}, {10, 10}, {0, -1}, kInf, Physics2D::AllLayers, "r", 7, {10, 3}, {0, 1}},
      {"offset moves the box", {{"o", {7, 0}, {2, 2}, 0, 0, {3, 0}}}, {0, 0}, {1, 0}, kInf, Physics2D::AllLayers,
       "o", 9, {9, 0}, {-1, 0}},
      {"nearest of two, whatever the order",
       {{"far", {20, 0}}, {"near", {10, 0}}}, {0, 0}, {1, 0}, kInf, Physics2D::AllLayers, "near", 9, {9, 0},
       {-1, 0}},
      {"layer mask takes the car behind",
       {{"plain", {10, 0}}, {"car", {20, 0}, {2, 2}, 0, eng::Layers::Car}}, {0, 0}, {1, 0}, kInf, kCarMask, "car",
       19, {19, 0}, {-1, 0}},
      {"layer mask without the car's layer",
       {{"car", {10, 0}, {2, 2}, 0, eng::Layers::Car}}, {0, 0}, {1, 0}, kInf, kDefaultMask, ""},
      {"default mask skips Ignore Raycast",
       {{"ignored", {10, 0}, {2, 2}, 0, 2}}, {0, 0}, {1, 0}, kInf, Physics2D::DefaultRaycastLayers, ""},
  };
}

// EngineTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RaycastTable : public test::EngineTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTable, FindsTheFirstHit) {
  const RayCase& c = GetParam();
  // The boxes are created in the order of the row, which the case about the nearest of two depends
  // on.
  for (const Box& b : c.boxes) {
    GameObject* go = GameObject::Create(b.name);
    go->transform()->SetLocalPosition({b.position, 0});
    go->transform()->SetLocalEulerAngles({0, 0, b.rotation});
    go->SetLayer(b.layer);
    auto* col = go->AddComponent<BoxCollider2D>();
    col->SetSize(b.size);
    col->SetOffset(b.offset);
  }
  const eng::RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
  if (c.hitName.empty()) {
    // The message reads the collider only if the check fails, which is when there is one, so a
    // correct miss never dereferences null.
    EXPECT_FALSE(hit) << "hit " << hit.collider->objectName();
    return;
  }
  // Stops the test on a miss, because the lines below dereference the collider.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->objectName(), c.hitName);
  // The tolerance covers float rounding from the rotation and the square roots.
  EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f);
  EXPECT_NEAR(hit.point.x, c.hitPoint.x, 1e-3f);
  EXPECT_NEAR(hit.point.y, c.hitPoint.y, 1e-3f);
  EXPECT_NEAR(hit.normal.x, c.hitNormal.x, 1e-3f);
  EXPECT_NEAR(hit.normal.y, c.hitNormal.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics2D, RaycastTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in a test name, so
                           // "straight hit" becomes "straight_hit". Labels must still differ from
                           // each other after this replacement.
                           std::string n = info.param.label;
                           // The cast matters because isalnum is undefined for negative values,
                           // which a plain char can have.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

class Physics2DTest : public test::EngineTest {
 protected:
  // Makes a 2x2 box. The position is local, so with a parent the place in the world also depends
  // on the parent's scale and rotation.
  BoxCollider2D* MakeBox(const std::string& name, glm::vec2 pos, eng::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({pos, 0});
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize({2, 2});
    return c;
  }
  // Tells whether anything lies on the ray from the origin along positive x, with the query's
  // default length and mask. It cannot tell which box was hit, so tests using it keep a single
  // collider in the way.
  static bool HitsAlongX() { return static_cast<bool>(Physics2D::Raycast({0, 0}, {1, 0})); }
};

TEST_F(Physics2DTest, FollowsParentScaleAndRotation) {
  GameObject* parent = GameObject::Create("parent");
  // Doubling x moves the child from 5 to 10 and widens it from 2 to 4, so its left side is at x 8.
  parent->transform()->SetLocalScale({2, 1, 1});
  MakeBox("child", {5, 0}, parent->transform());  // centre (10, 0), 4 wide
  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 8, 1e-4f);

  // Turning the parent a quarter carries the child to (0, 10), now 4 tall and 2 wide.
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  // No frame runs after the turn: the query must read the current transform. The box now covers x
  // from -1 to 1 and y from 8 to 12, so the first ray misses and the second hits after 8.
  EXPECT_FALSE(HitsAlongX());
  hit = Physics2D::Raycast({0, 0}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  EXPECT_NEAR(hit.normal.y, -1, 1e-4f);
}

TEST_F(Physics2DTest, AFilteredQueryLooksThroughRefusedCollidersToTheFirstAccepted) {
  BoxCollider2D* near = MakeBox("near", {4, 0});
  BoxCollider2D* far = MakeBox("far", {10, 0});
  MakeBox("farther", {16, 0});
  // The filter captures nothing; the collider to accept reaches it through the last argument of
  // the query.
  auto onlyFar = [](const BoxCollider2D& c, const void* wanted) { return &c == wanted; };
  // The near sides lie at x 3, 9 and 15. The first box is refused, so the ray has to go on to the
  // second and report 9.
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers, onlyFar, far);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.get(), far);
  EXPECT_NEAR(hit.distance, 9, 1e-4f);
  // Out of reach, or refused everywhere: nothing.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 8, Physics2D::AllLayers, onlyFar, far));
  // No collider has a null address, so this filter refuses all three boxes.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers, onlyFar, nullptr));
  // Without a filter the nearest counts, as in the plain query.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Physics2D::AllLayers, nullptr, nullptr).collider.get(), near);
}

TEST_F(Physics2DTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
  BoxCollider2D* c = MakeBox("box", {10, 0});
  ASSERT_TRUE(HitsAlongX());

  // Switching the component off and switching its object off are tried separately, and each is
  // undone and checked before the next step, so every miss has one cause.
  c->SetEnabled(false);
  EXPECT_FALSE(HitsAlongX());
  c->SetEnabled(true);
  EXPECT_TRUE(HitsAlongX());

  c->gameObject()->SetActive(false);
  EXPECT_FALSE(HitsAlongX());
  c->gameObject()->SetActive(true);
  EXPECT_TRUE(HitsAlongX());

  // An inactive parent hides the child's collider too.
  GameObject* parent = GameObject::Create("parent");
  // The parent stands unturned and unscaled at the origin, so the box stays at x 10 and only the
  // active state can change the result.
  c->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  EXPECT_FALSE(HitsAlongX());
  parent->SetActive(true);
  EXPECT_TRUE(HitsAlongX());

  // Destroyed objects vanish from queries at once, though they are removed at the frame's end.
  eng::Destroy(parent);
  // Asked before the frame ends, when the object still exists, and again after its removal.
  EXPECT_FALSE(HitsAlongX());
  RunFrames(1);
  EXPECT_FALSE(HitsAlongX());
  // The collider has left the active count as well, and is not merely skipped by the ray.
  EXPECT_EQ(Physics2D::activeColliderCount(), 0);
}

TEST_F(Physics2DTest, HitReadsNullOnceTheColliderIsDestroyed) {
  BoxCollider2D* c = MakeBox("box", {10, 0});
  const auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  eng::Destroy(c->gameObject());
  // The stored hit follows the life of its collider: the same object that was true above now reads
  // false, with no frame run and no new query. Code that keeps a hit must test it again before
  // use.
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(Physics2DTest, TemplatesOutsideTheSceneAreNeverHit) {
  // The test holds the template through an owning pointer; it has position and collider, but no
  // place in the scene.
  auto tmpl = GameObject::CreateDetached("template");
  tmpl->transform()->SetLocalPosition({10, 0, 0});
  tmpl->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  EXPECT_FALSE(HitsAlongX());
  // The copy does enter the scene, and it keeps the template's position: the near side of a 2 wide
  // box at x 10 is at 9.
  GameObject* copy = eng::Instantiate(tmpl.get());
  ASSERT_NE(copy, nullptr);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), copy);
  EXPECT_NEAR(hit.distance, 9, 1e-4f);  // the copy kept the template's size
}

}  // namespace
