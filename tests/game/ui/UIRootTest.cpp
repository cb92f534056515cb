// The UI root: design-space sizes, the shipped root template, and the per-screen creation and
// child binding of windows.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/UIManager.h"
#include "game/ui/window/WindowManager.h"

namespace {

struct SizeCase {
  bool hasScaler;
  float match;
  int screenW, screenH;
  int wantW, wantH;
  bool expand = false;  // the scaler's Expand mode, which the game's root uses
};

class DesignSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DesignSizeTest, FollowsTheMatchedSide) {
  const SizeCase c = GetParam();
  const auto s = UIManager::ComputeDesignSize(c.hasScaler, c.match, 720, 1280, c.screenW, c.screenH, c.expand);
  EXPECT_EQ(s.width, c.wantW);
  EXPECT_EQ(s.height, c.wantH);
  if (!c.expand) return;
  // The canvas itself agrees: the same size, truncated to whole units.
  eng::CanvasScaler scaler;
  scaler.screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
  const glm::vec2 canvas = scaler.CanvasSizeFor({static_cast<float>(c.screenW), static_cast<float>(c.screenH)});
  EXPECT_EQ(static_cast<int>(canvas.x), c.wantW);
  EXPECT_EQ(static_cast<int>(canvas.y), c.wantH);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesignSizeTest,
                         ::testing::Values(SizeCase{true, 0.f, 720, 1280, 720, 1280},
                                           SizeCase{true, 0.f, 1080, 2340, 720, 1560},   // tall phone
                                           SizeCase{true, 0.f, 1536, 2048, 720, 959},    // tablet: 2048 / (1536 / 720) is 959.99994 in floats
                                           SizeCase{true, 0.5f, 1080, 2340, 720, 1560},  // 0.5 counts as width
                                           SizeCase{true, 0.51f, 1080, 2340, 590, 1280},
                                           SizeCase{true, 1.f, 1536, 2048, 960, 1280},
                                           SizeCase{true, 0.f, 1000, 1777, 720, 1279},   // truncated, not rounded
                                           SizeCase{false, 0.f, 1080, 2340, 1080, 2340},
                                           // Expand: phones keep the design width, wider windows the height.
                                           SizeCase{true, 0.f, 720, 1280, 720, 1280, true},
                                           SizeCase{true, 0.f, 1080, 2340, 720, 1560, true},
                                           SizeCase{true, 0.f, 1280, 720, 2275, 1280, true},
                                           SizeCase{true, 0.f, 2560, 1080, 3034, 1280, true},
                                           SizeCase{true, 0.f, 1024, 1024, 1280, 1280, true},
                                           SizeCase{true, 0.f, 1536, 2048, 960, 1280, true}));  // a 3:4 tablet

class UIRootTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    auto* cam = eng::GameObject::Create("uicamera");
    camera_ = cam->AddComponent<eng::Camera>();
  }
  eng::Camera* camera_ = nullptr;
};

TEST_F(UIRootTest, InitBuildsTheRootWithItsLayersOnce) {
  UIManager& ui = UIManager::inst();
  ui.Init();
  ASSERT_TRUE(ui.root) << ::testing::PrintToString(log_->Errors());
  eng::GameObject* root = ui.root.get();
  EXPECT_TRUE(root->dontDestroyOnLoad());
  EXPECT_EQ(WindowManager::inst().parent.get(), root->FindChild("windows"));
  EXPECT_EQ(WindowTransformManager::inst().topGo.get(), root->FindChild("top"));
  EXPECT_FALSE(root->FindChild("top")->activeSelf());
  EXPECT_EQ(MessageBoxManager::inst().parent.get(), root->FindChild("message")->transform());
  EXPECT_EQ(root->GetComponent<eng::Canvas>()->worldCamera.get(), camera_);
  // Portrait phone: 720 x 1280 matching the width.
  EXPECT_FLOAT_EQ(ui.w, 720.f);
  EXPECT_FLOAT_EQ(ui.h, 1280.f);
  EXPECT_FLOAT_EQ(ui.scaler->matchWidthOrHeight, 0.f);
  const glm::vec2 screen = eng::Canvas::ScreenSize();
  const auto want = UIManager::ComputeDesignSize(true, 0.f, 720, 1280, static_cast<int>(screen.x), static_cast<int>(screen.y));
  EXPECT_EQ(ui.ScreenWidth, want.width);
  EXPECT_EQ(ui.ScreenHeight, want.height);
  // The message layer is drawn above the windows, the overlay above both.
  EXPECT_LT(root->FindChild("windows")->transform()->GetSiblingIndex(), root->FindChild("message")->transform()->GetSiblingIndex());
  EXPECT_LT(root->FindChild("message")->transform()->GetSiblingIndex(), root->FindChild("top")->transform()->GetSiblingIndex());

  ui.Init();
  EXPECT_EQ(ui.root.get(), root);
  int roots = 0;
  for (const auto& r : engine().scene().roots())
    if (r->name() == "UIEngine") ++roots;
  EXPECT_EQ(roots, 1);
}

// A window that counts how often it was asked to lay out again.
class SizeProbeWindow : public Window {
 public:
  void DoScreenSizeChange() override { ++relayouts; }
  int relayouts = 0;
};

TEST_F(UIRootTest, TheDesignSizeFollowsTheScreenAtOnceAndWindowsInTheStackLayOutAgain) {
  eng::Input::SetScreenSize(720, 1280);
  UIManager& ui = UIManager::inst();
  ui.Init();
  ASSERT_TRUE(ui.root);
  auto* shown = eng::GameObject::Create("shown")->AddComponent<SizeProbeWindow>();
  auto* hidden = eng::GameObject::Create("hidden")->AddComponent<SizeProbeWindow>();
  WindowManager::inst().AddWindow(shown);

  struct Step {
    int w, h;
    int relayouts;  // of the window in the stack, so far
  };
  for (const Step& step : {Step{1280, 720, 1}, Step{1280, 720, 1}, Step{720, 1280, 2}, Step{1080, 1920, 2}}) {
    eng::Input::SetScreenSize(step.w, step.h);
    // The game's root expands: the design width on a phone, the design height on a wide window.
    const auto want = UIManager::ComputeDesignSize(true, 0.f, 720, 1280, step.w, step.h, true);
    EXPECT_EQ(ui.ScreenWidth, want.width) << step.w << "x" << step.h;
    EXPECT_EQ(ui.ScreenHeight, want.height) << step.w << "x" << step.h;
    // A finger crossing the whole screen crosses the whole design space, from this frame on.
    const glm::vec2 across = UtilsUGUI::ScreenSizeToUI({static_cast<float>(step.w), static_cast<float>(step.h)});
    EXPECT_NEAR(across.x, want.width, 0.01f);
    EXPECT_NEAR(across.y, want.height, 0.01f);
    const glm::vec2 canvas = ui.root->rectTransform()->sizeDelta();
    EXPECT_NEAR(canvas.x, want.width, 1.f) << "the canvas waits for its next Update";
    EXPECT_NEAR(canvas.y, want.height, 1.f);
    // Only a new design size re-lays out (1080 x 1920 has the same one as 720 x 1280).
    EXPECT_EQ(shown->relayouts, step.relayouts) << step.w << "x" << step.h;
  }
  EXPECT_EQ(hidden->relayouts, 0) << "a window out of the stack lays out when it is shown";
}

TEST_F(UIRootTest, InitWithoutUICameraLogsAndStillBuilds) {
  eng::Destroy(camera_->gameObject());
  RunFrames(1);
  UIManager::inst().Init();
  EXPECT_TRUE(UIManager::inst().root);
  EXPECT_TRUE(log_->HasError("uicamera"));
}

// A screen made the way the game's screens are: a binder that looks up children and a screen
// class holding the single instance.
class ProbeWindowAutoProduce : public Window {
 public:
  eng::Ref<eng::Text> title;
  eng::Ref<eng::GameObject> missing;
  eng::Ref<eng::Text> notAText;

 protected:
  void DoInit() override {
    Bind(title, "box/title");
    Bind(missing, "box/nothing/here");
    Bind(notAText, "box");
  }
};

class ProbeWindow : public ProbeWindowAutoProduce {
 public:
  static std::string path;
  static ProbeWindow* inst() { return Produce(instance_, path); }

 private:
  static inline eng::Ref<ProbeWindow> instance_;
};
std::string ProbeWindow::path;

class WindowProduceTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = test::MakeTempDir("uifw-res");
    std::filesystem::create_directories(dir_ / "UI");
    WriteFile(dir_ / "UI/probewindow.prefab.json", R"({
      "name": "probewindow", "rect": {},
      "components": [{"type": "KelPanel"}],
      "children": [{"name": "box", "rect": {}, "children": [{"name": "title", "rect": {}, "components": [{"type": "Text", "text": "hi"}]}]}]
    })");
    eng::Resources::SetRoot(dir_);
    windows_ = eng::GameObject::Create("windows", nullptr, true);
    WindowManager::inst().parent = windows_;
    ProbeWindow::path = "UI/probewindow";
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  static void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
  }
  std::filesystem::path dir_;
  eng::GameObject* windows_ = nullptr;
};

TEST_F(WindowProduceTest, TheInstanceIsMadeOnceUnderTheWindowRootAndBindsItsChildren) {
  ProbeWindow* w = ProbeWindow::inst();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ProbeWindow::inst(), w);
  EXPECT_EQ(w->transform()->parent(), windows_->transform());
  EXPECT_EQ(windows_->childCount(), 1);
  EXPECT_EQ(w->contentPanel.get(), w->gameObject()->GetComponent<KelPanel>());
  ASSERT_TRUE(w->title);
  EXPECT_EQ(w->title->text, "hi");
  EXPECT_FALSE(w->notAText);  // present child without the component: empty, no complaint
  EXPECT_FALSE(w->missing);
  EXPECT_TRUE(log_->HasError("probewindow"));
  EXPECT_TRUE(log_->HasError("box/nothing/here"));
  EXPECT_EQ(log_->Count(eng::LogType::Error), 1);
  EXPECT_EQ(WindowManager::inst().WindowCount(), 0);  // not in the stack until shown
}

TEST_F(WindowProduceTest, AMissingTemplateIsAnErrorAndNoWindow) {
  ProbeWindow::path = "UI/nosuchwindow";
  EXPECT_EQ(ProbeWindow::inst(), nullptr);
  EXPECT_TRUE(log_->HasError("UI/nosuchwindow"));
}

}  // namespace
