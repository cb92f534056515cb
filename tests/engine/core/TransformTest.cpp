// Transforms: world values through parents, parent changes, sibling order, anchors.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "tests/support/EngineFixture.h"

// Checks transform arithmetic, the hierarchy, rect anchors, type names and layer names. The plain
// tests compare world and local values with figures worked out by hand. The kept-value tests build
// the same tree twice: one is read before a change and again after it, the other gets the change
// straight after building, and both must then read exactly alike. Build, Read and a KeptChange
// carry that comparison, and each case is one such change.
class NoNamespaceType {};
namespace outer {
class InnerType {};
}  // namespace outer

namespace {

class TransformTest : public test::EngineTest {};

// Compares each component within 0.0001, since rotations go through rounded sines and cosines.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(TransformTest, WorldPositionComposesParentScaleRotationAndPosition) {
  auto* p = eng::GameObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  p->transform()->SetLocalScale({2, 2, 1});
  auto* c = eng::GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns 90 degrees to
  // (0, 2), and moves by (10, 0) to (10, 2).
  EXPECT_TRUE(Near(c->transform()->position(), {10, 2, 0}));
  c->transform()->SetPosition({0, 0, 0});
  // The way back undoes this in reverse: the world origin minus (10, 0) is (-10, 0), turned back
  // by 90 degrees (0, 10), halved (0, 5).
  EXPECT_TRUE(Near(c->transform()->localPosition(), {0, 5, 0}));
}

TEST_F(TransformTest, ReparentKeepsOrResetsWorldValues) {
  auto* a = eng::GameObject::Create("a");
  a->transform()->SetLocalPosition({5, 5, 0});
  auto* b = eng::GameObject::Create("b");
  b->transform()->SetLocalPosition({1, 2, 0});
  // With true the world position stays and the local one is recomputed: (1, 2) - (5, 5) = (-4,
  // -3).
  b->transform()->SetParent(a->transform(), true);
  EXPECT_TRUE(Near(b->transform()->position(), {1, 2, 0}));
  EXPECT_TRUE(Near(b->transform()->localPosition(), {-4, -3, 0}));
  auto* c = eng::GameObject::Create("c");
  c->transform()->SetLocalPosition({1, 2, 0});
  // With false the local values stay, so the child lands at (5, 5) + (1, 2) = (6, 7).
  c->transform()->SetParent(a->transform(), false);
  EXPECT_TRUE(Near(c->transform()->position(), {6, 7, 0}));
  EXPECT_EQ(a->childCount(), 2);
  // A null parent makes the object a root again.
  c->transform()->SetParent(nullptr, true);
  EXPECT_EQ(a->childCount(), 1);
  EXPECT_TRUE(Near(c->transform()->position(), {6, 7, 0}));
}

TEST_F(TransformTest, SiblingIndexOrdersChildren) {
  auto* p = eng::GameObject::Create("p");
  for (const char* n : {"a", "b", "c"}) eng::GameObject::Create(n, p->transform());
  // The others shift along, giving c, a, b; moving c last restores a, b, c.
  p->FindChild("c")->transform()->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0)->name(), "c");
  EXPECT_EQ(p->GetChild(1)->name(), "a");
  p->FindChild("c")->transform()->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(2)->name(), "c");
  EXPECT_EQ(p->FindChild("b")->transform()->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, FindByNameAnywhereAndByPath) {
  auto* p = eng::GameObject::Create("root");
  auto* deep = eng::GameObject::Create("deep", eng::GameObject::Create("mid", p->transform())->transform());
  EXPECT_EQ(eng::GameObject::Find("deep"), deep);
  // The path starts below the object it is asked of, so "root" is not part of it.
  EXPECT_EQ(p->FindChild("mid/deep"), deep);
  EXPECT_EQ(p->transform()->Find("mid/deep"), deep->transform());
  deep->SetActive(false);
  // Find passes over inactive objects unless its second argument is true.
  EXPECT_EQ(eng::GameObject::Find("deep"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("deep", true), deep);
}

struct AnchorCase {
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  eng::Rect rect;       // in the child's local space
  glm::vec3 localPos;   // child's position in the parent's space
};

class AnchorTest : public test::EngineTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, RectAndPositionFollowAnchors) {
  const auto& c = GetParam();
  // The third argument gives the object a RectTransform, which the anchors need.
  auto* parent = eng::GameObject::Create("parent", nullptr, true);
  parent->rectTransform()->SetSizeDelta({400, 200});
  auto* child = eng::GameObject::Create("child", parent->transform(), true);
  auto* rt = child->rectTransform();
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetPivot(c.pivot);
  rt->SetAnchoredPosition(c.anchoredPosition);
  rt->SetSizeDelta(c.sizeDelta);
  EXPECT_EQ(rt->rect(), c.rect);
  EXPECT_TRUE(Near(rt->localPosition(), c.localPos)) << rt->localPosition().x << "," << rt->localPosition().y;
}

// The parent spans -200 to 200 by -100 to 100 around its pivot. A stretched child adds sizeDelta
// to the anchored span, 400 - 20 = 380 by 200 - 20 = 180. In the last case the anchor is the
// corner (-200, 100), and adding (5, -5) gives (-195, 95); with the pivot at the child's own
// top-left its rect starts at (0, -50).
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorTest,
    ::testing::Values(
        // centred fixed size
        AnchorCase{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20, 0}},
        // stretched with a margin of 10 each side
        AnchorCase{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}, {0, 0, 0}},
        // top-left corner, pivot top-left
        AnchorCase{{0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {0, -50, 50, 50}, {-195, 95, 0}}));

// What a transform keeps must never outlive a change: a tree whose values were all read before a
// change reads afterwards exactly what the same tree built with the change already made reads.
// root (rect 400 x 200) > mid (stretched, margins) > leaf (anchored top-right, turned) > tip,
// and a separate rect "other".
struct Tree {
  // Plain pointers to objects that live in the scene; the struct does not own them.
  eng::GameObject *root, *mid, *leaf, *tip, *other;
};

// One change to a tree. It is applied to two separate trees, so it must depend only on the tree it
// is given.
struct KeptChange {
  std::string label;
  std::function<void(Tree&)> change;
  // False for a change meant to leave the leaf where it is in the world; the check that its
  // corners moved is then skipped.
  bool movesTheLeaf = true;
};

// GoogleTest calls this to print a parameter, so failures show the label instead of raw bytes.
void PrintTo(const KeptChange& c, std::ostream* os) { *os << c.label; }

// All that is read from one object. An object without a RectTransform keeps an empty rect and zero
// corners.
struct Seen {
  glm::mat4 world, inverse;
  glm::vec3 position;
  eng::Rect rect;
  std::array<glm::vec3, 4> corners;
};

Tree Build() {
  Tree t{};
  t.root = eng::GameObject::Create("root", nullptr, true);
  t.root->rectTransform()->SetSizeDelta({400, 200});
  t.root->transform()->SetLocalPosition({30, -20, 0});
  t.mid = eng::GameObject::Create("mid", t.root->transform(), true);
  t.mid->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // The margins make mid 400 - 40 = 360 wide and 200 - 20 = 180 high.
  t.mid->rectTransform()->SetSizeDelta({-40, -20});
  t.leaf = eng::GameObject::Create("leaf", t.mid->transform(), true);
  t.leaf->rectTransform()->SetAnchors({1, 1}, {1, 1});
  // Half the leaf's size inwards from mid's corner (180, 90), so the leaf's centre sits at (155,
  // 75) and, before it is turned, its corner touches mid's.
  t.leaf->rectTransform()->SetAnchoredPosition({-25, -15});
  t.leaf->rectTransform()->SetSizeDelta({50, 30});
  t.leaf->transform()->SetLocalEulerAngles({0, 0, 30});
  // The tip has a plain transform, so the tree also covers one that hangs below rects.
  t.tip = eng::GameObject::Create("tip", t.leaf->transform());
  t.tip->transform()->SetLocalPosition({5, 0, 0});
  t.other = eng::GameObject::Create("other", nullptr, true);
  // A size unlike mid's, so the leaf's top-right anchor falls elsewhere once it moves here.
  t.other->rectTransform()->SetSizeDelta({100, 600});
  return t;
}

// Besides returning the values, reading makes the transforms compute them, which the test relies
// on. The order is mid, leaf, tip, so index 1 is the leaf.
std::vector<Seen> Read(const Tree& t) {
  std::vector<Seen> out;
  for (eng::GameObject* go : {t.mid, t.leaf, t.tip}) {
    Seen s{go->transform()->localToWorldMatrix(),
           go->transform()->worldToLocalMatrix(),
           go->transform()->position(),
           {},
           {}};
    if (auto* rt = go->rectTransform()) {
      s.rect = rt->rect();
      s.corners = rt->GetWorldCorners();
    }
    out.push_back(s);
  }
  return out;
}

class KeptValuesTest : public test::EngineTest, public ::testing::WithParamInterface<KeptChange> {};

TEST_P(KeptValuesTest, ReadsAfterAChangeMatchATreeBuiltChanged) {
  Tree warm = Build();
  const std::vector<Seen> before = Read(warm);  // everything computed and kept
  GetParam().change(warm);
  const std::vector<Seen> after = Read(warm);

  // This tree is not read between Build and the change, so it has no earlier values to fall back
  // on.
  Tree fresh = Build();
  GetParam().change(fresh);
  const std::vector<Seen> expected = Read(fresh);
  ASSERT_EQ(after.size(), expected.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    // The comparison is exact, without a tolerance: the same steps on the same numbers should give
    // the same bits.
    EXPECT_EQ(after[i].world, expected[i].world);
    EXPECT_EQ(after[i].inverse, expected[i].inverse);
    EXPECT_EQ(after[i].position, expected[i].position);
    EXPECT_EQ(after[i].rect, expected[i].rect);
    EXPECT_EQ(after[i].corners, expected[i].corners);
  }
  if (GetParam().movesTheLeaf) {
    // If the change had no effect, both trees would agree and the checks above would prove
    // nothing.
    EXPECT_NE(before[1].corners, after[1].corners) << "the change moved nothing";
  }
}

// The labels become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptValuesTest,
    ::testing::Values(KeptChange{"RootMoves",
                                 [](Tree& t) {
                                   t.root->transform()->SetLocalPosition({-70, 45, 0});
                                 }},
                      KeptChange{"RootTurns",
                                 [](Tree& t) {
                                   t.root->transform()->SetLocalEulerAngles({0, 0, -45});
                                 }},
                      KeptChange{"RootScales",
                                 [](Tree& t) {
                                   // The scale is uneven and the leaf below is turned by 30
                                   // degrees, so its corners are skewed, not just stretched.
                                   t.root->transform()->SetLocalScale({2, 0.5f, 1});
                                 }},
                      KeptChange{"RootResizes",
                                 [](Tree& t) {
                                   // Nothing is called on mid, yet its rect must follow: 600 - 40
                                   // = 560 by 300 - 20 = 280.
                                   t.root->rectTransform()->SetSizeDelta({600, 300});
                                 }},
                      KeptChange{"MidMargins",
                                 [](Tree& t) {
                                   t.mid->rectTransform()->SetSizeDelta({-100, 0});
                                 }},
                      KeptChange{"MidAnchors",
                                 [](Tree& t) {
                                   // The anchors now span half the root each way, so mid is 200 -
                                   // 40 = 160 by 100 - 20 = 80.
                                   t.mid->rectTransform()->SetAnchors({0.5f, 0}, {1, 0.5f});
                                 }},
                      KeptChange{"MidPivot",
                                 [](Tree& t) {
                                   // The size stays 360 by 180, but the rect is measured from the
                                   // pivot, so its corner goes from (-180, -90) to (0, -180).
                                   t.mid->rectTransform()->SetPivot({0, 1});
                                 }},
                      KeptChange{"MidWorldPosition",
                                 [](Tree& t) {
                                   // The root sits at (30, -20), so this amounts to the local
                                   // position (-25, 25).
                                   t.mid->transform()->SetPosition({5, 5, 0});
                                 }},
                      KeptChange{"LeafSized",
                                 [](Tree& t) { t.leaf->rectTransform()->SetSizeWithCurrentAnchors(0, 90); }},
                      KeptChange{"LeafStretched", [](Tree& t) { t.leaf->rectTransform()->StretchToParent(); }},
                      KeptChange{"LeafToOtherKeepingWorld",
                                 [](Tree& t) { t.leaf->transform()->SetParent(t.other->transform()); }, false},
                      KeptChange{"LeafToOtherKeepingLocal",
                                 [](Tree& t) { t.leaf->transform()->SetParent(t.other->transform(), false); }},
                      KeptChange{"OtherResizedAfterTheMove",
                                 [](Tree& t) {
                                   t.leaf->transform()->SetParent(t.other->transform(), false);
                                   // Reading here fills the values again under the new parent, so
                                   // the resize below has something to make stale. The leaf must
                                   // now follow other: its anchor corner goes from (50, 300) to
                                   // (150, 25).
                                   Read(t);
                                   t.other->rectTransform()->SetSizeDelta({300, 50});
                                 }}),
    [](const ::testing::TestParamInfo<KeptChange>& info) { return info.param.label; });

TEST(TypeNameTest, BareNamesForPoolsAndQualifiedForEngineTypes) {
  EXPECT_EQ(eng::TypeName<NoNamespaceType>(), "NoNamespaceType");
  EXPECT_EQ(eng::TypeName<outer::InnerType>(), "outer::InnerType");
  // TypeName keeps the namespace, and BareName takes it off.
  EXPECT_EQ(eng::BareName(eng::TypeName<outer::InnerType>()), "InnerType");
}

TEST(LayerTest, NamedLayersAndRoomForMore) {
  EXPECT_EQ(eng::LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(eng::LayerMask::NameToLayer("UI"), eng::Layers::UI);
  EXPECT_EQ(eng::LayerMask::NameToLayer("Car"), eng::Layers::Car);
  EXPECT_TRUE(eng::LayerMask::DefineLayer(12, "Ghost"));
  EXPECT_EQ(eng::LayerMask::NameToLayer("Ghost"), 12);
  // A layer number already in use is refused, and DefineLayer says so by returning false.
  EXPECT_FALSE(eng::LayerMask::DefineLayer(eng::Layers::Car, "Other"));
  // Layer names are shared by the whole process, so Ghost would otherwise remain for later tests.
  // An unknown name gives -1.
  eng::LayerMask::Reset();
  EXPECT_EQ(eng::LayerMask::NameToLayer("Ghost"), -1);
}

}  // namespace
