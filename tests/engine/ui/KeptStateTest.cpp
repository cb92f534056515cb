// What the UI keeps between frames (world matrices and rects, the graphics a canvas lets rays hit,
// the groups above a selectable) follows every change at once: each case reads first, so the kept
// state exists, then changes the scene and reads again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using Names = std::vector<std::string>;

// Public, so the cases' functions can build and change the scene.
class KeptStateTest : public test::UITest {
 public:
  using UITest::canvas;
  using UITest::MakeCanvas;
  using UITest::MakeRect;
  void SetUp() override {
    UITest::SetUp();
    MakeCanvas();
    es = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
  }
  // Also files the object under its name, so a case's functions can find it later. Using a name
  // twice would replace the earlier entry.
  eng::GameObject* Box(const std::string& name, eng::GameObject* parent, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto* go = MakeRect(name, parent, size, pos);
    go->AddComponent<eng::Image>();
    objects[name] = go;
    return go;
  }
  // Serves both to check the hits and to bring the kept state into being: many cases call it just
  // for that and ignore the result.
  Names HitsAt(glm::vec2 world) {
    eng::PointerEventData d(es);
    d.position = ScreenOf(world);
    std::vector<eng::RaycastResult> results;
    es->RaycastAll(d, results);
    Names names;
    for (auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }

  eng::EventSystem* es = nullptr;
  // Pointers are not owned. Looking up a name that was not filed inserts a null pointer instead of
  // failing, so a case may use just the names its test body has set up.
  std::map<std::string, eng::GameObject*> objects;
};

TEST_F(KeptStateTest, MovingAParentCarriesTheChildsColliderRaysAndRectAtOnce) {
  auto* parent = MakeRect("parent", canvas, {200, 200});
  auto* child = Box("child", parent, {50, 50});
  // A layer of its own lets the probe below pick out this collider through its mask.
  child->SetLayer(eng::Layers::Car);
  child->AddComponent<eng::BoxCollider2D>()->SetSize({50, 50});
  const std::uint32_t cars = 1u << eng::Layers::Car;
  // Looks along +x for 1000 units, so the distance it reports is that from the origin to the left
  // edge of the box.
  auto probe = [&](glm::vec2 origin) { return eng::Physics2D::Raycast(origin, {1, 0}, 1000, cars); };

  // Read everything once, so what is kept is in place.
  ASSERT_TRUE(probe({-500, 0}));
  // The box is 50 wide and centred on 0, so its left edge is at -25 and the ray from -500 travels
  // 475.
  EXPECT_NEAR(probe({-500, 0}).distance, 475, 1e-3f);
  EXPECT_EQ(HitsAt({0, 0}), Names{"child"});
  EXPECT_EQ(child->rectTransform()->GetWorldCorners()[0], glm::vec3(-25, -25, 0));

  // The child itself is not touched and no frame runs before the reads: collider, hits and corners
  // must all pick up the new height from the parent. The lower left corner goes from y = -25 to
  // 275.
  parent->rectTransform()->SetAnchoredPosition({0, 300});
  EXPECT_FALSE(probe({-500, 0}));
  ASSERT_TRUE(probe({-500, 300}));
  EXPECT_NEAR(probe({-500, 300}).distance, 475, 1e-3f);
  EXPECT_TRUE(HitsAt({0, 0}).empty());
  EXPECT_EQ(HitsAt({0, 300}), Names{"child"});
  EXPECT_EQ(child->rectTransform()->GetWorldCorners()[0], glm::vec3(-25, 275, 0));

  // Scaling the parent widens the box, the hit area and the corners alike.
  parent->transform()->SetLocalScale({2, 2, 1});
  // Doubled, the half width is 50, so the distance is 500 - 50 = 450. Likewise 45 below is outside
  // the old half width of 25 but inside the new one.
  EXPECT_NEAR(probe({-500, 300}).distance, 450, 0.01f);
  EXPECT_EQ(HitsAt({45, 300}), Names{"child"});
  EXPECT_EQ(child->rectTransform()->GetWorldCorners()[0], glm::vec3(-50, 250, 0));

  // A stretched child follows its parent's size.
  child->rectTransform()->SetAnchors({0, 0}, {1, 1});
  // With the anchors at the parent's corners and no size delta, the child takes the parent's size.
  // The width is in local units, so it reads 200 and then 300 in spite of the scale of 2.
  child->rectTransform()->SetSizeDelta({0, 0});
  EXPECT_EQ(child->rectTransform()->rect().width, 200);
  parent->rectTransform()->SetSizeDelta({300, 200});
  EXPECT_EQ(child->rectTransform()->rect().width, 300);
  // In world units the half width is 150 x 2 = 300, so 290 lies just inside.
  EXPECT_EQ(HitsAt({290, 300}), Names{"child"});

  // A new parent somewhere else carries it along too.
  auto* other = MakeRect("other", canvas, {100, 100}, {-200, -400});
  // Away from the scaled parent, the child now stretches over the 100 x 100 rect of "other", whose
  // centre is (-200, -400). That puts its lower left corner at (-250, -450).
  child->transform()->SetParent(other->transform(), false);
  EXPECT_EQ(child->rectTransform()->GetWorldCorners()[0], glm::vec3(-250, -450, 0));
  EXPECT_EQ(HitsAt({-200, -400}), Names{"child"});
  EXPECT_TRUE(HitsAt({0, 300}).empty());
  ASSERT_TRUE(probe({-500, -400}));
  // Its left edge is at -200 - 25 = -225, hence 275. Had the box followed the stretched rect, the
  // distance would be 250.
  EXPECT_NEAR(probe({-500, -400}).distance, 275, 0.01f);  // the box keeps its own 50 x 50
}

// The scene of the pointer cases, drawn back to front:
//   canvas:  back (300 x 300), panel (200 x 200) > icon (50 x 50)
//   overlay (a second canvas, sorting order 1): nothing unless a case adds to it
struct TargetCase {
  // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
  // digits and underscores.
  std::string label;
  std::function<void(KeptStateTest&)> change;
  Names hits;  // at the point, front first
  // The point is read both before and after the change; cases that leave it out use the centre.
  glm::vec2 at{0, 0};
};

// GoogleTest finds this by argument lookup, in the namespace of the type, and prints the label
// instead of the raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.label; }

// Adding the parameter interface to the plain fixture allows TEST_P here, while the cases'
// functions still take the plain fixture and can be shared in form.
class PointerTargetsTest : public KeptStateTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PointerTargetsTest, HitsFollowTheChange) {
  Box("back", canvas, {300, 300});
  Box("panel", canvas, {200, 200});
  Box("icon", objects["panel"], {50, 50});
  // MakeCanvas does not file what it makes, so both canvases are entered in the map by hand for
  // the cases to use.
  objects["overlay"] = MakeCanvas("overlay");
  objects["overlay"]->GetComponent<eng::Canvas>()->sortingOrder = 1;
  objects["canvas"] = canvas;
  const glm::vec2 at = GetParam().at;
  // Reads at the case's own point first, so that what is kept for it exists. The check after it
  // confirms the common starting scene at the centre, and no frame runs between the change and the
  // last read.
  HitsAt(at);
  ASSERT_EQ(HitsAt({0, 0}), (Names{"icon", "panel", "back"}));
  GetParam().change(*this);
  EXPECT_EQ(HitsAt(at), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PointerTargetsTest,
    ::testing::Values(
        TargetCase{"GraphicDisabled",
                   [](KeptStateTest& t) { t.objects["icon"]->GetComponent<eng::Image>()->SetEnabled(false); },
                   {"panel", "back"}},
        TargetCase{"ObjectDeactivated", [](KeptStateTest& t) { t.objects["panel"]->SetActive(false); }, {"back"}},
        TargetCase{"RaycastFlagCleared",
                   [](KeptStateTest& t) { t.objects["panel"]->GetComponent<eng::Image>()->raycastTarget = false; },
                   {"icon", "back"}},
        TargetCase{"DestroyedThisFrame", [](KeptStateTest& t) { eng::Destroy(t.objects["icon"]); }, {"panel", "back"}},
        TargetCase{"ObjectAdded",
                   [](KeptStateTest& t) {
                     // Created last under the canvas, it is drawn over "panel" and everything in
                     // it.
                     t.Box("late", t.canvas, {300, 300});
                   },
                   {"late", "icon", "panel", "back"}},
        TargetCase{"GraphicAddedToAnEmptyRect",
                   [](KeptStateTest& t) {
                     // The rect has no graphic when it is made; the Image added next is what turns
                     // it into a target. As a child of the icon it comes out in front of it.
                     auto* plain = t.MakeRect("plain", t.objects["icon"], {10, 10});
                     plain->AddComponent<eng::Image>();
                   },
                   {"plain", "icon", "panel", "back"}},
        TargetCase{"MovedToTheFrontOfItsSiblings",
                   [](KeptStateTest& t) { t.objects["back"]->transform()->SetAsLastSibling(); },
                   {"back", "icon", "panel"}},
        TargetCase{
            "MovedToACanvasInFront",
            [](KeptStateTest& t) { t.objects["back"]->transform()->SetParent(t.objects["overlay"]->transform()); },
            {"back", "icon", "panel"}},
        TargetCase{"FrontCanvasSortedBehind",
                   [](KeptStateTest& t) {
                     t.objects["back"]->transform()->SetParent(t.objects["overlay"]->transform());
                     // Reads while "back" is in front, so the order the next line overturns has
                     // already been kept.
                     t.HitsAt({0, 0});
                     t.objects["overlay"]->GetComponent<eng::Canvas>()->sortingOrder = -1;
                   },
                   {"icon", "panel", "back"}},
        TargetCase{"CanvasDisabled",
                   [](KeptStateTest& t) { t.objects["canvas"]->GetComponent<eng::Canvas>()->SetEnabled(false); },
                   {}},
        TargetCase{"ParentMovedAway",
                   [](KeptStateTest& t) {
                     // The panel now spans y from 300 to 500 and takes the icon with it, leaving
                     // just "back" at the centre.
                     t.objects["panel"]->rectTransform()->SetAnchoredPosition({0, 400});
                   },
                   {"back"}},
        TargetCase{
            "GroupAdded",
            [](KeptStateTest& t) { t.objects["panel"]->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false; },
            {"back"}},
        TargetCase{"GroupFlagFlippedAfterAFirstRay",
                   [](KeptStateTest& t) {
                     auto* g = t.objects["panel"]->AddComponent<eng::CanvasGroup>();
                     // A group with its initial flags blocks nothing new; this read makes sure it
                     // is already known when its flag changes.
                     t.HitsAt({0, 0});
                     g->blocksRaycasts = false;
                   },
                   {"back"}},
        TargetCase{"GroupDisabled",
                   [](KeptStateTest& t) {
                     auto* g = t.objects["panel"]->AddComponent<eng::CanvasGroup>();
                     g->blocksRaycasts = false;
                     t.HitsAt({0, 0});
                     // The flag is still false, but a disabled group has no say, so the panel and
                     // the icon can be hit again.
                     g->SetEnabled(false);
                   },
                   {"icon", "panel", "back"}},
        TargetCase{"GroupBelowIgnoresItsParents",
                   [](KeptStateTest& t) {
                     t.objects["panel"]->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
                     t.HitsAt({0, 0});
                     // The icon's group cuts it off from the panel's, so the icon is hit again
                     // while the panel itself stays out.
                     t.objects["icon"]->AddComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
                   },
                   {"icon", "back"}},
        TargetCase{"MaskAdded",
                   [](KeptStateTest& t) {
                     // The icon now spans x from 85 to 135. The point 110 is on it and on "back"
                     // (up to 150), but beyond the panel's edge at 100, so a mask on the panel
                     // cuts the icon off there.
                     t.objects["icon"]->rectTransform()->SetAnchoredPosition({110, 0});
                     t.HitsAt({110, 0});
                     t.objects["panel"]->AddComponent<eng::RectMask2D>();
                   },
                   {"back"},
                   {110, 0}},
        TargetCase{"MaskDestroyed",
                   [](KeptStateTest& t) {
                     t.objects["icon"]->rectTransform()->SetAnchoredPosition({110, 0});
                     auto* mask = t.objects["panel"]->AddComponent<eng::RectMask2D>();
                     t.HitsAt({110, 0});
                     // Read again in the same frame: the mask must stop clipping as soon as
                     // Destroy is called.
                     eng::Destroy(mask);
                   },
                   {"icon", "back"},
                   {110, 0}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.label; });

// A button under two nested rects, "outer" > "inner" > "button".
struct InteractCase {
  std::string label;
  std::function<void(KeptStateTest&, eng::Button*)> prepare;  // before the first read
  std::function<void(KeptStateTest&, eng::Button*)> change;
  // The answer expected after the change, not before it.
  bool interactable;
};

void PrintTo(const InteractCase& c, std::ostream* os) { *os << c.label; }

class InteractableTest : public KeptStateTest, public ::testing::WithParamInterface<InteractCase> {};

TEST_P(InteractableTest, FollowsGroupsAndHierarchy) {
  objects["outer"] = MakeRect("outer", canvas, {300, 300});
  objects["inner"] = MakeRect("inner", objects["outer"], {200, 200});
  // Beside "outer" rather than under it, as a place for cases to move things to.
  objects["elsewhere"] = MakeRect("elsewhere", canvas, {100, 100});
  auto* button = Box("button", objects["inner"], {100, 50})->AddComponent<eng::Button>();
  // Cases that need no preparation pass nullptr, which makes an empty function; calling that would
  // throw, hence the check.
  if (GetParam().prepare) GetParam().prepare(*this, button);
  // The result is dropped on purpose: asking once makes the button gather the groups above it, so
  // the change has something kept to overturn.
  button->IsInteractable();
  GetParam().change(*this, button);
  EXPECT_EQ(button->IsInteractable(), GetParam().interactable);
  // The tint the next frame shows agrees.
  RunFrames(1);
  // Compares two booleans, so it covers both directions: a button that can be used must not show
  // as disabled, and one that cannot must.
  EXPECT_EQ(button->currentSelectionState() == eng::Selectable::SelectionState::Disabled, !GetParam().interactable);
}

// Adds a new group at each call and does not look for one already there, so an object can end up
// with two. The last case below depends on this.
eng::CanvasGroup* Locked(eng::GameObject* go) {
  auto* g = go->AddComponent<eng::CanvasGroup>();
  g->interactable = false;
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, InteractableTest,
    ::testing::Values(
        InteractCase{"OwnFlagCleared", nullptr, [](KeptStateTest&, eng::Button* b) { b->interactable = false; }, false},
        InteractCase{"GroupAddedAbove", nullptr, [](KeptStateTest& t, eng::Button*) { Locked(t.objects["outer"]); },
                     false},
        InteractCase{"GroupFlagCleared",
                     [](KeptStateTest& t, eng::Button*) { t.objects["outer"]->AddComponent<eng::CanvasGroup>(); },
                     [](KeptStateTest& t, eng::Button*) {
                       // The group was there at the first read, so here a flag changes without any
                       // component being added or removed.
                       t.objects["outer"]->GetComponent<eng::CanvasGroup>()->interactable = false;
                     },
                     false},
        InteractCase{"GroupDisabled", [](KeptStateTest& t, eng::Button*) { Locked(t.objects["outer"]); },
                     [](KeptStateTest& t, eng::Button*) {
                       // Its flag stays false; taking the group out of play is enough to free the
                       // button.
                       t.objects["outer"]->GetComponent<eng::CanvasGroup>()->SetEnabled(false);
                     },
                     true},
        InteractCase{
            "GroupDestroyed", [](KeptStateTest& t, eng::Button*) { Locked(t.objects["outer"]); },
            [](KeptStateTest& t, eng::Button*) { eng::Destroy(t.objects["outer"]->GetComponent<eng::CanvasGroup>()); },
            true},
        InteractCase{
            "MovedUnderALockedGroup", [](KeptStateTest& t, eng::Button*) { Locked(t.objects["elsewhere"]); },
            [](KeptStateTest& t, eng::Button* b) { b->transform()->SetParent(t.objects["elsewhere"]->transform()); },
            false},
        InteractCase{"MovedOutOfALockedGroup", [](KeptStateTest& t, eng::Button*) { Locked(t.objects["inner"]); },
                     [](KeptStateTest& t, eng::Button* b) { b->transform()->SetParent(t.canvas->transform()); }, true},
        InteractCase{"LockedParentMovedUnderALockedGroup",
                     [](KeptStateTest& t, eng::Button*) { Locked(t.objects["elsewhere"]); },
                     [](KeptStateTest& t, eng::Button*) {
                       // The button is two levels below the object that moves, so the change of
                       // parent has to reach it through "inner".
                       t.objects["outer"]->transform()->SetParent(t.objects["elsewhere"]->transform());
                     },
                     false},
        InteractCase{"GroupBelowIgnoresItsParents", [](KeptStateTest& t, eng::Button*) { Locked(t.objects["outer"]); },
                     [](KeptStateTest& t, eng::Button*) {
                       // "inner" lies between the button and the locked "outer", so the search
                       // upwards ends before it gets to the lock.
                       t.objects["inner"]->AddComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
                     },
                     true},
        InteractCase{"LockedGroupBesideOneIgnoringParents",
                     [](KeptStateTest& t, eng::Button*) {
                       // Both groups end up on the same object. Ignoring parents stops the search
                       // above that object but does not excuse the other group on it, so the lock
                       // still holds.
                       t.objects["inner"]->AddComponent<eng::CanvasGroup>()->ignoreParentGroups = true;
                     },
                     [](KeptStateTest& t, eng::Button*) { Locked(t.objects["inner"]); }, false}),
    [](const ::testing::TestParamInfo<InteractCase>& info) { return info.param.label; });

}  // namespace
