/*
 * Follows pointer input on its way to handler calls: input pushed into eng::Input is processed by
 * an EventSystem, which raycasts the canvas, picks the objects that take the press and the drag,
 * and calls their handlers. The base fixture builds the scene, and its Recorder components append
 * to one shared log, so tests can compare whole event sequences, order included. Send processes
 * input at once without running a frame, while tints and selection updates are checked after
 * frames have run. World points are measured from the screen centre, so a box placed at the origin
 * reaches half its size each way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using eng::EventKind;
using Log = std::vector<std::string>;

// Writes "object:Kind" for every event it receives.
class Recorder : public eng::EventTrigger {
 public:
  // Must be set before the first event arrives, because Note writes through it unchecked; Record
  // does this right after adding the component.
  Log* log = nullptr;
  glm::vec2 lastDelta{0, 0};
  void Note(EventKind k) { log->push_back(objectName() + ":" + eng::ExecuteEvents::Name(k)); }
  void OnPointerEnter(eng::PointerEventData&) override { Note(EventKind::PointerEnter); }
  void OnPointerExit(eng::PointerEventData&) override { Note(EventKind::PointerExit); }
  void OnPointerDown(eng::PointerEventData&) override { Note(EventKind::PointerDown); }
  void OnPointerUp(eng::PointerEventData&) override { Note(EventKind::PointerUp); }
  void OnPointerClick(eng::PointerEventData&) override { Note(EventKind::PointerClick); }
  void OnBeginDrag(eng::PointerEventData&) override { Note(EventKind::BeginDrag); }
  void OnDrag(eng::PointerEventData& e) override {
    lastDelta = e.delta;
    Note(EventKind::Drag);
  }
  void OnEndDrag(eng::PointerEventData&) override { Note(EventKind::EndDrag); }
  // Overridden to stay silent, so the expected sequences below start a drag at BeginDrag.
  void OnInitializePotentialDrag(eng::PointerEventData&) override {}
};

class EventTest : public test::UITest {
 protected:
  void SetUp() override {
    // The base set-up and the canvas come first: Box and the tests parent their objects to that
    // canvas.
    UITest::SetUp();
    MakeCanvas();
    es = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
  }
  eng::GameObject* Box(const std::string& name, eng::GameObject* parent, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto* go = MakeRect(name, parent, size, pos);
    go->AddComponent<eng::Image>();
    return go;
  }
  Recorder* Record(eng::GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // Pointer input at a world point (design units from the screen centre).
  void Send(eng::PointerPhase phase, glm::vec2 world, int id = 0) {
    // PushPointer hands over the input and Process consumes it straight away, so a test can check
    // the result on the next line without a frame.
    eng::Input::PushPointer({id, phase, ScreenOf(world)});
    es->Process();
  }
  void Down(glm::vec2 w, int id = 0) { Send(eng::PointerPhase::Down, w, id); }
  void Move(glm::vec2 w, int id = 0) { Send(eng::PointerPhase::Move, w, id); }
  void Up(glm::vec2 w, int id = 0) { Send(eng::PointerPhase::Up, w, id); }
  std::vector<std::string> HitsAt(glm::vec2 world) {
    // A fresh event object keeps this query apart from the pointer state that es holds for presses
    // and drags. The names come back in the order RaycastAll gives, front first.
    eng::PointerEventData d(es);
    d.position = ScreenOf(world);
    std::vector<eng::RaycastResult> results;
    es->RaycastAll(d, results);
    std::vector<std::string> names;
    for (auto& r : results) names.push_back(r.gameObject->name());
    return names;
  }

  eng::EventSystem* es = nullptr;
  Log log;
};

TEST_F(EventTest, RaycastIsFrontToBackAndSkipsWhatCannotBeHit) {
  auto* overlayCanvas = MakeCanvas("overlayCanvas");
  overlayCanvas->GetComponent<eng::Canvas>()->sortingOrder = 1;
  // Placed first among its siblings, so sibling order alone would put this canvas behind; its
  // front place in the result has to come from sortingOrder.
  overlayCanvas->transform()->SetSiblingIndex(0);
  Box("overlay", overlayCanvas, {20, 20});
  Box("back", canvas, {300, 300});
  auto* panel = Box("panel", canvas, {200, 200});
  Box("icon", panel, {50, 50});
  Box("ghost", canvas, {300, 300})->GetComponent<eng::Image>()->raycastTarget = false;
  Box("hidden", canvas, {300, 300})->SetActive(false);
  auto* group = MakeRect("group", canvas, {300, 300});
  group->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  Box("inGroup", group, {300, 300});
  Box("disabled", canvas, {300, 300})->GetComponent<eng::Image>()->SetEnabled(false);

  // The higher canvas comes first, then a child before its parent (icon, panel), then the earlier
  // sibling (back). The four 300-unit boxes added later would cover this point too, but each is
  // ruled out in its own way: no raycast target, inactive, in a group that doesn't block, or a
  // disabled image.
  EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"overlay", "icon", "panel", "back"}));
  // At x = 80 the overlay (up to 10) and the icon (up to 25) are missed, while the panel (up to
  // 100) and back (up to 150) are still hit.
  EXPECT_EQ(HitsAt({80, 0}), (std::vector<std::string>{"panel", "back"}));
  EXPECT_TRUE(HitsAt({400, 0}).empty());
}

TEST_F(EventTest, MaskBlocksHitsOutsideItsRect) {
  auto* viewport = MakeRect("viewport", canvas, {100, 100}, {200, 0});
  viewport->AddComponent<eng::RectMask2D>();
  Box("item", viewport, {200, 100}, {50, 0});  // reaches 100 units beyond the mask
  // The mask spans x from 150 to 250 and the item from 150 to 350. So 200 lies in both, while 300
  // is on the item but outside the mask.
  EXPECT_EQ(HitsAt({200, 0}), std::vector<std::string>{"item"});
  EXPECT_TRUE(HitsAt({300, 0}).empty());
}

TEST_F(EventTest, ATurnedMaskLetsThroughWhatItShows) {
  // A 100x100 mask turned 45 degrees shows (clips to) its screen bounds, about 141 units wide; a
  // point inside them but outside the turned square is drawn, and so it is hit.
  auto* viewport = MakeRect("viewport", canvas, {100, 100}, {0, 0});
  viewport->transform()->SetLocalEulerAngles({0, 0, 45});
  viewport->AddComponent<eng::RectMask2D>();
  Box("item", viewport, {400, 400});
  EXPECT_EQ(HitsAt({0, 0}), std::vector<std::string>{"item"});
  // The turned square reaches 50 * sqrt(2), about 70.7, along each axis. At (65, 65) both
  // coordinates are within that bound, but their sum of 130 exceeds 70.7, so the point is off the
  // square; 75 is past the bound itself.
  EXPECT_EQ(HitsAt({65, 65}), std::vector<std::string>{"item"}) << "a corner of the bounds, off the square";
  EXPECT_TRUE(HitsAt({75, 0}).empty()) << "beyond what the mask shows";
}

TEST_F(EventTest, ClickBubblesFromALabelToItsButton) {
  auto* buttonGo = Box("button", canvas, {200, 80});
  auto* button = buttonGo->AddComponent<eng::Button>();
  auto* label = MakeRect("label", buttonGo, {200, 80});
  label->AddComponent<eng::Text>()->text = "OK";
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Down({0, 0});
  // The raycast reports the label, the frontmost graphic, while the press goes to its parent, the
  // nearest object up the chain that handles it.
  EXPECT_EQ(es->pointerData(0)->pointerCurrentRaycast.gameObject.get(), label);
  EXPECT_EQ(es->pointerData(0)->pointerPress(), buttonGo);
  Up({0, 0});
  EXPECT_EQ(clicks, 1);
  // Released elsewhere: no click.
  Down({0, 0});
  Up({300, 300});
  EXPECT_EQ(clicks, 1);
}

// Every handler on the object hears the event once, in component order, however many there are,
// and one destroyed by an earlier handler hears nothing.
TEST_F(EventTest, EveryHandlerOfAnObjectHearsTheEventOnce) {
  for (const int count : {1, 8, 9, 20}) {
    SCOPED_TRACE(count);
    auto* go = Box("many", canvas, {50, 50});
    std::vector<Recorder*> recorders;
    for (int i = 0; i < count; ++i) recorders.push_back(Record(go));
    log.clear();
    eng::PointerEventData d(es);
    EXPECT_TRUE(eng::ExecuteEvents::Execute(go, d, EventKind::PointerClick));
    // Log(count, text) builds a vector of count equal entries, so a skipped or repeated handler
    // changes the length and fails the comparison.
    EXPECT_EQ(log, Log(static_cast<std::size_t>(count), "many:PointerClick"));
    eng::Destroy(go);
  }
  // The first handler destroys the second: only the third hears the click.
  struct Killer : eng::EventTrigger {
    eng::Component* victim = nullptr;
    void OnPointerClick(eng::PointerEventData&) override { eng::Destroy(victim); }
  };
  auto* go = Box("trio", canvas, {50, 50});
  auto* killer = go->AddComponent<Killer>();
  // Order matters: the killer is added before its victim, so it runs first and the victim is gone
  // by the time its turn comes. The recorder added next must still be reached.
  killer->victim = Record(go);
  Record(go);
  log.clear();
  eng::PointerEventData d(es);
  eng::ExecuteEvents::Execute(go, d, EventKind::PointerClick);
  EXPECT_EQ(log, Log(1, "trio:PointerClick"));
}

TEST_F(EventTest, DragPastTheThresholdEndsTheClickAndDeliversMoves) {
  auto* target = Record(Box("target", canvas, {400, 400}));
  // Under the threshold (9 of 10 pixels): still a click.
  Down({0, 0});
  Move({9, 0});
  Up({9, 0});
  EXPECT_EQ(log, (Log{"target:PointerEnter", "target:PointerDown", "target:PointerUp", "target:PointerClick"}));
  log.clear();

  Down({0, 0});
  Move({10, 0});
  Move({25, 5});
  Up({25, 5});
  // The move to 10 reaches the threshold and yields both BeginDrag and the first Drag. There is no
  // PointerEnter because the pointer never left the target after the first part, and PointerUp
  // comes before EndDrag with no click.
  EXPECT_EQ(log, (Log{"target:PointerDown", "target:BeginDrag", "target:Drag", "target:Drag", "target:PointerUp",
                      "target:EndDrag"}));
  // The delta is the step since the previous move, (25, 5) - (10, 0), not the distance from the
  // press.
  EXPECT_EQ(target->lastDelta, glm::vec2(15, 5));
}

TEST_F(EventTest, AParentDragHandlerTakesTheDragOfAButtonInside) {
  auto* list = Record(Box("list", canvas, {400, 400}));
  (void)list;
  auto* buttonGo = Box("button", list->gameObject(), {200, 80});
  auto* button = buttonGo->AddComponent<eng::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Down({0, 0});
  EXPECT_EQ(es->pointerData(0)->pointerPress(), buttonGo);
  // Press and drag are resolved separately: the button takes the press, and the list, the nearest
  // ancestor that handles drags, takes the drag.
  EXPECT_EQ(es->pointerData(0)->pointerDrag.get(), list->gameObject());
  Move({0, 40});
  // The button was let go of as soon as the drag began.
  EXPECT_EQ(es->pointerData(0)->pointerPress(), nullptr);
  EXPECT_EQ(button->currentSelectionState(), eng::Selectable::SelectionState::Selected);
  Up({0, 0});
  EXPECT_EQ(clicks, 0);
  // The second Drag comes from the release, which lands 40 units away from the last move; a
  // release at the last position adds none, as in the threshold test. The list hears no
  // PointerDown or PointerUp because the button took the press.
  EXPECT_EQ(log, (Log{"list:PointerEnter", "list:BeginDrag", "list:Drag", "list:Drag", "list:EndDrag"}));
}

TEST_F(EventTest, EnterAndExitFollowTheHoveredChain) {
  // No image here, so the parent can't be hit itself and is entered through its children a and b.
  auto* parent = Record(MakeRect("parent", canvas, {400, 200}));
  Record(Box("a", parent->gameObject(), {100, 100}, {-100, 0}));
  Record(Box("b", parent->gameObject(), {100, 100}, {100, 0}));
  Move({-100, 0});
  EXPECT_EQ(log, (Log{"a:PointerEnter", "parent:PointerEnter"}));
  log.clear();
  Move({100, 0});
  // The parent is in both the old and the new chain, so it hears neither an exit nor an enter.
  EXPECT_EQ(log, (Log{"a:PointerExit", "b:PointerEnter"}));
  log.clear();
  Move({0, 0});  // the parent has no graphic: over nothing
  EXPECT_EQ(log, (Log{"b:PointerExit", "parent:PointerExit"}));
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(EventTest, EachFingerHasItsOwnPress) {
  Record(Box("left", canvas, {100, 100}, {-100, 0}));
  Record(Box("right", canvas, {100, 100}, {100, 0}));
  Down({-100, 0}, 1);
  Down({100, 0}, 2);
  log.clear();
  Up({-100, 0}, 1);
  // Releasing finger 1 or 2 also ends its hover, hence the PointerExit; pointer 0 gets none on
  // release in the tests above.
  EXPECT_EQ(log, (Log{"left:PointerUp", "left:PointerClick", "left:PointerExit"}));
  log.clear();
  Move({105, 0}, 2);  // under the drag threshold
  Up({105, 0}, 2);
  EXPECT_EQ(log, (Log{"right:PointerUp", "right:PointerClick", "right:PointerExit"}));
}

TEST_F(EventTest, AnEventCanBePassedToTheElementBehind) {
  Record(Box("behind", canvas, {300, 300}));
  auto* front = Box("front", canvas, {100, 100});
  Down({0, 0});
  auto* d = es->pointerData(0);
  ASSERT_EQ(d->pointerCurrentRaycast.gameObject.get(), front);
  std::vector<eng::RaycastResult> results;
  es->RaycastAll(*d, results);
  // Results run front to back, so the first one that isn't the object already hit is the element
  // right behind it, and the break keeps the event from going further.
  for (auto& r : results)
    if (r.gameObject.get() != d->pointerCurrentRaycast.gameObject.get()) {
      eng::ExecuteEvents::Execute(r.gameObject.get(), *d, EventKind::PointerClick);
      break;
    }
  EXPECT_EQ(log, (Log{"behind:PointerClick"}));
}

TEST_F(EventTest, DestroyingThePressedObjectMidPressIsHarmless) {
  auto* go = Record(Box("doomed", canvas, {100, 100}))->gameObject();
  Down({0, 0});
  eng::Destroy(go);
  RunFrames(1);
  // A move of 50 is past the drag threshold, so it comes at the point where a drag would begin if
  // the pressed object still existed.
  Move({50, 0});
  Up({50, 0});
  EXPECT_EQ(es->pointerData(0)->pointerPress(), nullptr);
}

class ButtonTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    image = Box("button", canvas, {200, 80})->GetComponent<eng::Image>();
    button = image->gameObject()->AddComponent<eng::Button>();
    // Without a fade, the single frame run by Tint is enough to reach the full colour of the new
    // state.
    button->fadeDuration = 0;
    button->normalColor = {1, 1, 1, 1};
    button->highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->selectedColor = {0.8f, 0.8f, 0.8f, 1};
    button->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  }
  eng::Color Tint() {
    RunFrames(1);
    return image->tint();
  }
  eng::Image* image = nullptr;
  eng::Button* button = nullptr;
};

TEST_F(ButtonTest, TintFollowsTheState) {
  EXPECT_EQ(Tint(), eng::Color(1, 1, 1, 1));
  Move({0, 0});
  EXPECT_EQ(Tint(), eng::Color(0.9f, 0.9f, 0.9f, 1));
  Down({0, 0});
  EXPECT_EQ(Tint(), eng::Color(0.5f, 0.5f, 0.5f, 1));
  Up({0, 0});
  // The pointer is still over the button here, so the selected colour takes precedence over the
  // highlighted one.
  EXPECT_EQ(Tint(), eng::Color(0.8f, 0.8f, 0.8f, 1));  // selected by the press
  button->interactable = false;
  EXPECT_EQ(Tint(), eng::Color(0.3f, 0.3f, 0.3f, 0.5f));
  button->interactable = true;
  EXPECT_EQ(Tint(), eng::Color(0.8f, 0.8f, 0.8f, 1));
  // A group above can switch it off as well.
  image->gameObject()->AddComponent<eng::CanvasGroup>()->interactable = false;
  EXPECT_EQ(Tint(), eng::Color(0.3f, 0.3f, 0.3f, 0.5f));
}

TEST_F(ButtonTest, TintFadesOverItsDuration) {
  button->fadeDuration = 0.1f;
  Move({0, 0});
  RunFrames(3, 1.0 / 60.0);  // 0.05 s: half way
  // Half of the way from 1 to 0.9 is 0.95. One frame moves the tint by about 0.017, so the
  // tolerance allows for the fade starting a frame early or late.
  EXPECT_NEAR(image->tint().r, 0.95f, 0.02f);
  RunFrames(6, 1.0 / 60.0);
  // Nine frames make 0.15 s, past the 0.1 s fade, so the tint must rest exactly on its target.
  EXPECT_FLOAT_EQ(image->tint().r, 0.9f);
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedByIdAndADisabledButtonIsSilent) {
  Log calls;
  const int a = button->onClick.AddListener([&] { calls.push_back("a"); });
  button->onClick.AddListener([&] { calls.push_back("b"); });
  auto click = [&] {
    Down({0, 0});
    Up({0, 0});
  };
  click();
  EXPECT_EQ(calls, (Log{"a", "b"}));
  EXPECT_TRUE(button->onClick.RemoveListener(a));
  // The id is spent after the first removal, so a second attempt reports false.
  EXPECT_FALSE(button->onClick.RemoveListener(a));
  click();
  EXPECT_EQ(calls, (Log{"a", "b", "b"}));
  button->interactable = false;
  click();
  // Still the three calls from before: the click on the non-interactable button added none.
  EXPECT_EQ(calls.size(), 3u);
  button->interactable = true;
  button->onClick.RemoveAllListeners();
  click();
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(EventTest, InputArrivesDuringTheFrameWithoutAnAppHook) {
  auto* buttonGo = Box("button", canvas, {200, 80});
  int clicks = 0;
  buttonGo->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
  // Process isn't called here; the frame has to pick up both events itself and handle the press
  // and the release in order to produce the click.
  eng::Input::PushPointer({0, eng::PointerPhase::Down, ScreenOf({0, 0})});
  eng::Input::PushPointer({0, eng::PointerPhase::Up, ScreenOf({0, 0})});
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
}

// Selection: a press on a Selectable selects it, the selected object hears UpdateSelected once a
// frame, and a press on nothing selectable deselects it.
class SelectWatcher : public eng::EventTrigger {
 public:
  int selects = 0, deselects = 0, updates = 0;
  void OnSelect(eng::BaseEventData&) override { ++selects; }
  void OnDeselect(eng::BaseEventData&) override { ++deselects; }
  void OnUpdateSelected(eng::BaseEventData&) override { ++updates; }
};

TEST_F(EventTest, SelectionAndUpdateSelected) {
  auto* go = Box("field", canvas, {100, 100});
  auto* w = go->AddComponent<SelectWatcher>();
  es->SetSelectedGameObject(go);
  EXPECT_EQ(w->selects, 1);
  RunFrames(3);
  EXPECT_EQ(w->updates, 3);
  es->SetSelectedGameObject(go);  // already selected: nothing
  EXPECT_EQ(w->selects, 1);
  Down({300, 300});  // over nothing
  EXPECT_EQ(w->deselects, 1);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  RunFrames(2);
  // The count stays at 3 although two more frames ran, since the object is no longer selected.
  EXPECT_EQ(w->updates, 3);
}

}  // namespace
