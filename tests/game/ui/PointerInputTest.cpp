// Pointer input: the listener's event table (callback, trigger default, pass-on), drag vectors,
// click binding, KelButton and the UI helpers.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/input/UIEventTriggerListener.h"
#include "game/ui/input/UtilsGameObject.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/window/UIManager.h"

namespace {

using Lines = std::vector<std::string>;
using K = eng::EventKind;

// An element behind the listener that notes every event kind it receives through its triggers.
class Witness : public eng::EventTrigger {};

// Two images of equal size lie on top of each other at the centre of the canvas, front_ over
// behind_ because it is created later. A listener on front_ receives the events, and whatever it
// passes on reaches the witness on behind_, which writes the kind's name to passed_. Tests either
// execute one event directly with Data() or go through the event system with Tap().
class PointerInputTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Input::SetScreenSize(720, 1280);
    canvas_ = eng::GameObject::Create("canvas", nullptr, true);
    canvas_->AddComponent<eng::Canvas>();
    canvas_->AddComponent<eng::CanvasScaler>();
    system_ = eng::GameObject::Create("events")->AddComponent<eng::EventSystem>();
    behind_ = MakeImage("behind");
    front_ = MakeImage("front");
    witness_ = behind_->AddComponent<Witness>();
    // One trigger for each kind up to Cancel. The loop variable is captured by value, so each
    // callback keeps its own kind.
    for (int k = 0; k <= static_cast<int>(K::Cancel); ++k)
      witness_->AddTrigger(static_cast<K>(k), [this, k](eng::BaseEventData&) {
        passed_.push_back(eng::ExecuteEvents::Name(static_cast<K>(k)));
      });
    RunFrames(1);
  }
  eng::GameObject* MakeImage(const std::string& name) {
    auto* go = eng::GameObject::Create(name, canvas_->transform(), true);
    go->rectTransform()->SetSizeDelta({400, 400});
    go->AddComponent<eng::Image>();
    return go;
  }
  // Event data for the centre of the screen, hitting the front element.
  eng::PointerEventData Data() {
    // Position and movement differ on purpose: the numbers a callback receives show which of the
    // two it was given. The raycast names front_ as the hit object, which is the one that passing
    // on has to skip.
    eng::PointerEventData d(system_);
    d.position = {360, 640};
    d.delta = {3, 4};
    d.pointerCurrentRaycast.gameObject = front_;
    return d;
  }
  // Both events go straight to the event system, so the click has been handled when this returns
  // and no frame is needed.
  void Tap(glm::vec2 at = {360, 640}) {
    system_->HandlePointer({0, eng::PointerPhase::Down, at});
    system_->HandlePointer({0, eng::PointerPhase::Up, at});
  }

  eng::GameObject* canvas_ = nullptr;
  eng::EventSystem* system_ = nullptr;
  eng::GameObject* behind_ = nullptr;
  eng::GameObject* front_ = nullptr;
  Witness* witness_ = nullptr;
  Lines passed_;
};

// What the listener does with one event kind when its own callback field is empty.
struct KindCase {
  K kind;
  bool fallsBackToTrigger;  // an empty field runs the event trigger's own callbacks
  bool passes;              // goes on to the element behind with isPassEvent
};

class ListenerTableTest : public PointerInputTest, public ::testing::WithParamInterface<KindCase> {};

// No callback field is set, so the listener has to choose between the trigger's default and
// nothing. The two results are independent: the drag kinds skip the default but are passed on,
// while Select runs the default and stops there. A kind passed on must arrive exactly once.
TEST_P(ListenerTableTest, EmptyFieldFallbackAndPassOn) {
  const KindCase c = GetParam();
  auto* l = UIEventTriggerListener::Get(front_);
  l->isPassEvent = true;
  Lines own;
  l->AddTrigger(c.kind, [&](eng::BaseEventData&) { own.push_back("default"); });
  auto d = Data();
  eng::ExecuteEvents::Execute(front_, d, c.kind);
  EXPECT_EQ(own.size(), c.fallsBackToTrigger ? 1u : 0u);
  EXPECT_EQ(passed_, c.passes ? Lines{eng::ExecuteEvents::Name(c.kind)} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListenerTableTest,
                         ::testing::Values(KindCase{K::PointerClick, true, true}, KindCase{K::PointerDown, true, true},
                                           KindCase{K::PointerEnter, true, true}, KindCase{K::PointerExit, true, true},
                                           KindCase{K::PointerUp, true, true}, KindCase{K::Select, true, false},
                                           KindCase{K::UpdateSelected, true, false},
                                           KindCase{K::BeginDrag, false, true}, KindCase{K::Drag, false, true},
                                           KindCase{K::EndDrag, false, true},
                                           KindCase{K::Drop, true, false},  // not ours: the trigger's own
                                           KindCase{K::Scroll, true, false}));

// With a field set, the default trigger of the same kind must not run. The vector depends on the
// kind: a press gets the pointer position, 360,640, and a drag gets the movement, 3,4.
TEST_F(PointerInputTest, ASetCallbackReplacesTheDefaultAndGetsTheObjectAndVector) {
  auto* l = UIEventTriggerListener::Get(front_);
  int defaults = 0;
  for (K k : {K::PointerClick, K::PointerDown, K::Drag}) l->AddTrigger(k, [&](eng::BaseEventData&) { ++defaults; });
  Lines got;
  l->onClick = [&](eng::GameObject* go) { got.push_back("click " + go->name()); };
  l->onDown = [&](eng::GameObject* go, glm::vec2 v) {
    got.push_back("down " + go->name() + " " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
  };
  l->onDrag = [&](eng::GameObject* go, glm::vec2 v) {
    got.push_back("drag " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
  };
  auto d = Data();
  for (K k : {K::PointerClick, K::PointerDown, K::Drag}) eng::ExecuteEvents::Execute(front_, d, k);
  EXPECT_EQ(got, (Lines{"click front", "down front 360,640", "drag 3,4"}));
  EXPECT_EQ(defaults, 0);
  EXPECT_TRUE(passed_.empty());  // isPassEvent is off by default
}

// A tap through the event system sends more kinds than the click, and with isPassEvent on those
// are passed too. The test therefore looks for the click among them and doesn't compare the whole
// list.
TEST_F(PointerInputTest, AClickWithoutCallbackStillPassesToTheElementBehind) {
  UIEventTriggerListener::Get(front_)->isPassEvent = true;
  Tap();
  EXPECT_NE(std::find(passed_.begin(), passed_.end(), std::string(eng::ExecuteEvents::Name(K::PointerClick))),
            passed_.end());
}

TEST_F(PointerInputTest, PassingSkipsTheHitObjectAndStopsAtTheFirstOther) {
  auto* l = UIEventTriggerListener::Get(front_);
  l->isPassEvent = true;
  int frontClicks = 0;
  l->onClick = [&](eng::GameObject*) { ++frontClicks; };
  auto* far = MakeImage("far");  // drawn in front of everything: the first other element
  // Index 0 makes this the first child of the canvas, so it is drawn behind the other two, and the
  // pass meets behind_ before it.
  far->transform()->SetSiblingIndex(0);
  auto d = Data();
  eng::ExecuteEvents::Execute(front_, d, K::PointerClick);
  // One click on the front shows that the hit object isn't run again by its own pass, and a single
  // name in passed_ shows that the witness is reached once.
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(passed_, Lines{eng::ExecuteEvents::Name(K::PointerClick)});
}

TEST_F(PointerInputTest, DragCallbacksGetPerEventMovementAndOnlyTheSetOnesRun) {
  Lines got;
  UtilsUGUI::SetOnDrag(front_, [&](eng::GameObject*, glm::vec2 v) {
    got.push_back("drag " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
  });
  system_->HandlePointer({0, eng::PointerPhase::Down, {360, 640}});
  system_->HandlePointer({0, eng::PointerPhase::Move, {390, 640}});
  system_->HandlePointer({0, eng::PointerPhase::Move, {400, 650}});
  system_->HandlePointer({0, eng::PointerPhase::Up, {400, 650}});
  // Each vector is the step from the previous event: 390 - 360 = 30, then 400 - 390 = 10 and 650 -
  // 640 = 10. The release is at the last point, so it adds no drag. With no start or end callback
  // set, nothing else is recorded.
  EXPECT_EQ(got, (Lines{"drag 30,0", "drag 10,10"}));

  got.clear();
  // Setting the start and end callbacks leaves the drag callback from above in place, so all three
  // report in the second drag.
  UtilsUGUI::SetOnDragStart(front_, [&](eng::GameObject*) { got.push_back("start"); });
  UtilsUGUI::SetOnDragEnd(front_, [&](eng::GameObject*, glm::vec2 v) {
    got.push_back("end " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
  });
  system_->HandlePointer({0, eng::PointerPhase::Down, {360, 640}});
  system_->HandlePointer({0, eng::PointerPhase::Move, {390, 640}});
  system_->HandlePointer({0, eng::PointerPhase::Move, {400, 650}});
  // The release has moved by 5,2 since the last event, so that movement is first delivered as a
  // drag and then given to the end callback as well.
  system_->HandlePointer({0, eng::PointerPhase::Up, {405, 652}});
  // The end gets the movement of the last event, not the whole drag.
  EXPECT_EQ(got, (Lines{"start", "drag 30,0", "drag 10,10", "drag 5,2", "end 5,2"}));
}

TEST_F(PointerInputTest, AddOnClickCombinesAndSetOnClickReplaces) {
  Lines got;
  // Makes a callback that writes its tag. The inner lambda copies the tag, because the parameter
  // is gone by the time the click arrives.
  auto note = [&](const char* tag) { return [&got, tag](eng::GameObject*) { got.push_back(tag); }; };
  UtilsUGUI::AddOnClick(front_, note("a"));
  // Adding the same tag again isn't filtered out: it runs twice, in the order added.
  UtilsUGUI::AddOnClick(front_, note("a"));
  UtilsUGUI::AddOnClick(front_->transform(), note("b"));  // the component form reaches the same object
  Tap();
  EXPECT_EQ(got, (Lines{"a", "a", "b"}));
  got.clear();
  // Replaces all three callbacks at once. The helpers keep using one listener on the object, so a
  // click isn't handled once for each call.
  UtilsUGUI::SetOnClick(front_, note("c"));
  Tap();
  EXPECT_EQ(got, (Lines{"c"}));
  EXPECT_EQ(front_->GetComponents<UIEventTriggerListener>().size(), 1u);
  // Missing objects are ignored.
  UtilsUGUI::SetOnClick(static_cast<eng::GameObject*>(nullptr), note("x"));
  UtilsUGUI::AddOnClick(static_cast<eng::Component*>(nullptr), note("x"));
}

// Puts a KelButton on the front image. The shipped resources are needed for the click sound.
class KelButtonTest : public PointerInputTest {
 protected:
  void SetUp() override {
    PointerInputTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    button_ = front_->AddComponent<KelButton>();
    button_->OnClick = [this](eng::GameObject* go) { clicks_.push_back(go); };
  }
  // Looks through the effect sources of the sound manager; empty slots are skipped.
  bool AnyEffectPlaying() const {
    for (const auto& s : SoundManager::inst()->ses)
      if (s && s->isPlaying()) return true;
    return false;
  }
  KelButton* button_ = nullptr;
  std::vector<eng::GameObject*> clicks_;
};

TEST_F(KelButtonTest, AClickPlaysTheClickSoundThenCallsBackWithItsObject) {
  bool soundBeforeCallback = false;
  button_->OnClick = [&](eng::GameObject* go) {
    // Read inside the callback, because a check after the tap couldn't tell which of the two came
    // first.
    soundBeforeCallback = AnyEffectPlaying();
    clicks_.push_back(go);
  };
  Tap();
  EXPECT_EQ(clicks_, std::vector<eng::GameObject*>{front_});
  EXPECT_TRUE(soundBeforeCallback);
}

// Either switch alone is enough to silence the click: first the button's own flag, then the global
// effects setting with the flag back on. The callback must still run in both cases.
TEST_F(KelButtonTest, WithoutClickSoundOrWithEffectsOffItIsSilent) {
  button_->hasClickSe = false;
  Tap();
  EXPECT_EQ(clicks_.size(), 1u);
  EXPECT_FALSE(AnyEffectPlaying());
  button_->hasClickSe = true;
  SoundManager::inst()->isOpenSe = false;
  Tap();
  EXPECT_EQ(clicks_.size(), 2u);
  EXPECT_FALSE(AnyEffectPlaying());
}

TEST_F(KelButtonTest, AssigningOnClickReplacesTheEarlierCallback) {
  int later = 0;
  button_->OnClick = [&](eng::GameObject*) { ++later; };
  Tap();
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(later, 1);
}

TEST_F(KelButtonTest, ACopyOfAButtonClicksOnceWithItsOwnCallback) {
  // The original is switched off so that the tap can only land on the copy, which is made inactive
  // and then turned on.
  front_->SetActive(false);
  auto* copy = UtilsGameObject::Clone(front_, true);
  copy->SetActive(true);
  int copyClicks = 0;
  copy->GetComponent<KelButton>()->OnClick = [&](eng::GameObject*) { ++copyClicks; };
  RunFrames(1);
  Tap();
  // Exactly one click shows that cloning doesn't wire the button twice, and the empty clicks_
  // shows that the original's callback isn't the one that runs.
  EXPECT_EQ(copyClicks, 1);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerInputTest, SizeConversionsUseTheDesignSpace) {
  // The design size is set by hand at two thirds of the screen: 108 * 720 / 1080 = 72 and 234 *
  // 1560 / 2340 = 156. The way back is compared with a tolerance, as the ratio isn't exact in
  // floats.
  UIManager::inst().ScreenWidth = 720;
  UIManager::inst().ScreenHeight = 1560;
  eng::Input::SetScreenSize(1080, 2340);
  EXPECT_EQ(UtilsUGUI::ScreenSizeToUI({0, 0}), glm::vec2(0, 0));
  const glm::vec2 ui = UtilsUGUI::ScreenSizeToUI({108, 234});
  EXPECT_NEAR(ui.x, 72.f, 1e-4);
  EXPECT_NEAR(ui.y, 156.f, 1e-4);
  const glm::vec2 back = UtilsUGUI::UISizeToScreen(ui);
  EXPECT_NEAR(back.x, 108.f, 1e-3);
  EXPECT_NEAR(back.y, 234.f, 1e-3);
  // With design and screen equal, sizes must come back exactly, negative ones included.
  UIManager::inst().ScreenWidth = 1080;
  UIManager::inst().ScreenHeight = 2340;
  EXPECT_EQ(UtilsUGUI::ScreenSizeToUI({37, -5}), glm::vec2(37, -5));
  EXPECT_EQ(UtilsUGUI::UISizeToScreen({37, -5}), glm::vec2(37, -5));
}

TEST_F(PointerInputTest, SettersToleratMissingTargetsAndWriteDecimals) {
  auto* text = front_->AddComponent<eng::Text>();
  UtilsUGUI::SetText(text, -42);
  EXPECT_EQ(text->text, "-42");
  // The cast picks the text overload; a null string is written as empty text. A null target,
  // further down, is simply ignored.
  UtilsUGUI::SetText(text, static_cast<const char*>(nullptr));
  EXPECT_EQ(text->text, "");
  UtilsUGUI::SetText(nullptr, "x");
  auto* img = front_->GetComponent<eng::Image>();
  auto sprite = eng::Sprite::Create(nullptr, eng::Rect{0, 0, 1, 1});
  img->sprite = sprite;
  UtilsUGUI::SetSprite(img, nullptr);  // no sprite: the image keeps what it shows
  EXPECT_EQ(img->sprite, sprite);
  UtilsUGUI::SetSprite(nullptr, sprite);
  UtilsUGUI::SetTexture(nullptr, nullptr);
}

TEST_F(PointerInputTest, TweenHelpersPlayFromTheStartAndManageFinishedCallbacks) {
  auto* tw = front_->AddComponent<eng::TweenScale>();
  tw->from = {1, 1, 1};
  tw->to = {2, 2, 2};
  tw->duration = 0.1f;
  // Switched off so the tween stands still until PlayTween starts it.
  tw->SetEnabled(false);
  Lines got;
  UtilsUGUI::AddTweenFinishEvent(tw, [&] { got.push_back("a"); });
  // Finish callbacks come in two forms, and the second receives the tween that ended. Both run, in
  // the order added. The 0.2 seconds leave room for the tween's 0.1.
  UtilsUGUI::AddTweenFinishEvent(tw, [&](eng::Tweener* t) { got.push_back(t == tw ? "b" : "?"); });
  UtilsUGUI::PlayTween(tw);
  RunSeconds(0.2);
  EXPECT_EQ(got, (Lines{"a", "b"}));
  EXPECT_EQ(front_->transform()->localScale(), glm::vec3(2, 2, 2));
  got.clear();
  UtilsUGUI::SetTweenFinishEvent(tw, [&] { got.push_back("c"); });
  // The second argument plays the tween backwards, so it ends at the from scale of 1. Only "c" is
  // recorded, since SetTweenFinishEvent removed both earlier callbacks.
  UtilsUGUI::PlayTween(tw, true);
  RunSeconds(0.2);
  EXPECT_EQ(got, (Lines{"c"}));
  EXPECT_EQ(front_->transform()->localScale(), glm::vec3(1, 1, 1));
  UtilsUGUI::SetTweenFinishNull(tw);
  UtilsUGUI::PlayTween(tw);
  RunSeconds(0.2);
  // The list hasn't grown since the last play, so no finish callback was left to run.
  EXPECT_EQ(got, (Lines{"c"}));
  UtilsUGUI::PlayTween(nullptr);
}

TEST_F(PointerInputTest, SceneObjectHelpers) {
  EXPECT_EQ(UtilsGameObject::GetScenePath(canvas_), "canvas");
  EXPECT_EQ(UtilsGameObject::GetScenePath(front_), "canvas/front");
  EXPECT_EQ(UtilsGameObject::GetScenePath(nullptr), "");
  auto* scaled = eng::GameObject::Create("scaled", canvas_->transform(), true);
  scaled->transform()->SetLocalScale({4, 4, 1});
  front_->transform()->SetLocalPosition({10, 20, 0});
  front_->transform()->SetLocalScale({0.5f, 0.5f, 1});
  // The new parent is scaled by 4. Keeping the size on screen would turn the local 0.5 into 0.125,
  // so the unchanged values below show that local position and scale are kept instead.
  UtilsGameObject::SetParent(front_, scaled);
  EXPECT_EQ(front_->transform()->parent(), scaled->transform());
  EXPECT_EQ(front_->transform()->localPosition(), glm::vec3(10, 20, 0));
  EXPECT_EQ(front_->transform()->localScale(), glm::vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(UtilsGameObject::MayComponent<eng::Image>(front_), front_->GetComponent<eng::Image>());
  EXPECT_EQ(UtilsGameObject::MayComponent<eng::Image>(nullptr), nullptr);
  // With true the clone goes under the same parent as its source; without it the clone has no
  // parent.
  auto* copy = UtilsGameObject::Clone(front_, true);
  EXPECT_EQ(copy->transform()->parent(), scaled->transform());
  EXPECT_EQ(UtilsGameObject::Clone(front_)->transform()->parent(), nullptr);
}

}  // namespace
