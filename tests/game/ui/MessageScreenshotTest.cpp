// A message box and a toast over a window, drawn headless in Simplified Chinese and in English.
// Writes zemlo-shots/message_<lang>.png under the temporary folder for a person to look at, and
// checks a few pixels: the dimmed window, the light panel, the dark toast.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Input.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "game/services/LanguageManager.h"
#include "tests/support/EngineFixture.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/window/UIManager.h"
#include "game/ui/window/WindowManager.h"

namespace {

struct ShotCase {
  LanguageManager::LanguageType lang;
  const char* name;
};

class MessageScreenshotTest : public test::EngineTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(MessageScreenshotTest, BoxAndToastOverAWindow) {
  eng::Resources::SetRoot(test::SourceResources());
  eng::Input::SetScreenSize(720, 1280);
  auto renderer = eng::SdlRenderer::Offscreen(720, 1280);
  ASSERT_NE(renderer, nullptr);
  eng::GameObject::Create("uicamera")->AddComponent<eng::Camera>();
  UIManager::inst().Init();
  ASSERT_TRUE(UIManager::inst().root);
  LanguageManager::inst().Init();
  LanguageManager::inst().languageType(GetParam().lang);
  LanguageManager& lm = LanguageManager::inst();

  // A plain screen behind: the game background and a title.
  auto* win = eng::GameObject::Create("window", WindowManager::inst().parent->transform(), true);
  win->rectTransform()->SetAnchors({0, 0}, {1, 1});
  win->rectTransform()->SetSizeDelta({0, 0});
  win->AddComponent<eng::Image>()->sprite = eng::Resources::Load<eng::Sprite>("Sprite/ui/bg_game");
  auto* title = eng::GameObject::Create("title", win->transform(), true);
  title->rectTransform()->SetAnchoredPosition({0, 480});
  title->rectTransform()->SetSizeDelta({600, 100});
  auto* t = title->AddComponent<eng::Text>();
  t->text = lm.GetTxt("关卡");
  t->fontSize = 56;
  t->alignment = eng::TextAnchor::MiddleCenter;

  MessageBoxManager::inst().ShowMessageBox(lm.GetTxt("真棒!"), lm.GetTxt("闯关成功，是否进入下一关卡?"), [] {});
  MessageBoxManager::inst().ShowMessageTip(lm.GetTxt("复制成功"), 1.5f);
  RunSeconds(0.4);

  renderer->BeginFrame(eng::Color{0, 0, 0, 1});
  eng::UIRenderer::Render(*renderer);
  renderer->EndFrame();
  const auto dir = std::filesystem::temp_directory_path() / "zemlo-shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::SaveScreenshot(*renderer, dir / (std::string("message_") + GetParam().name + ".png")));
  eng::Texture frame;
  ASSERT_TRUE(renderer->ReadPixels(frame));
  EXPECT_GT(frame.GetPixel(360, 700).r, 0.9f);  // the panel's light body (y from the top)
  EXPECT_LT(frame.GetPixel(140, 970).r, 0.2f);  // the toast's dark plate
  EXPECT_LT(frame.GetPixel(20, 20).r, 0.25f);   // the window dimmed behind the box
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

INSTANTIATE_TEST_SUITE_P(Languages, MessageScreenshotTest,
                         ::testing::Values(ShotCase{LanguageManager::LanguageType::CN, "zh_CN"},
                                           ShotCase{LanguageManager::LanguageType::EN, "en"},
                                           ShotCase{LanguageManager::LanguageType::HANT, "zh_TW"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
