// The rating prompt drawn headless over a plain screen, with three of five stars lit, in the three
// languages. Writes zemlo-shots/star_<lang>.png under the temporary folder for a person to look
// at, and checks a few pixels: the dimmed screen, the light panel, a lit and an unlit star.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UIRenderer.h"
#include "game/screens/StarItem.h"
#include "game/screens/StarManager.h"
#include "game/screens/StarUI.h"
#include "game/services/LanguageManager.h"
#include "tests/game/shell/ShellFixture.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/UIManager.h"

namespace {

struct StarShot {
  LanguageManager::LanguageType lang;
  const char* name;
};

class StarScreenshotTest : public test::ShellTest, public ::testing::WithParamInterface<StarShot> {};

TEST_P(StarScreenshotTest, PromptWithThreeStarsLit) {
  eng::Input::SetScreenSize(720, 1280);
  auto renderer = eng::SdlRenderer::Offscreen(720, 1280);
  ASSERT_NE(renderer, nullptr);
  eng::GameObject::Create("uicamera")->AddComponent<eng::Camera>();
  UIManager::inst().Init();
  LanguageManager::inst().Init();
  LanguageManager::inst().languageType(GetParam().lang);
  StarUI* ui = StarUI::inst();
  ASSERT_NE(ui, nullptr);
  ui->Hide();
  StarManager::inst().Init(true, ui, 1.0f);
  StarManager::inst().ShowStarPanel();
  ui->stars[2]->btn->onClick.Invoke();
  RunSeconds(0.6);

  renderer->BeginFrame(eng::Color{0.5f, 0.6f, 0.7f, 1});
  eng::UIRenderer::Render(*renderer);
  renderer->EndFrame();
  const auto dir = std::filesystem::temp_directory_path() / "zemlo-shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::SaveScreenshot(*renderer, dir / (std::string("star_") + GetParam().name + ".png")));
  eng::Texture frame;
  ASSERT_TRUE(renderer->ReadPixels(frame));
  EXPECT_LT(frame.GetPixel(20, 20).r, 0.4f);    // dimmed behind the prompt
  EXPECT_GT(frame.GetPixel(90, 700).r, 0.9f);   // the panel's light body (y from the top)
  const auto lit = frame.GetPixel(360, 665);    // star 3 at the centre of the row
  const auto unlit = frame.GetPixel(560, 665);  // star 5
  EXPECT_GT(lit.r - lit.b, 0.3f) << "a lit star is yellow";
  EXPECT_LT(unlit.r - unlit.b, lit.r - lit.b);
  EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
}

INSTANTIATE_TEST_SUITE_P(Languages, StarScreenshotTest,
                         ::testing::Values(StarShot{LanguageManager::LanguageType::CN, "zh_CN"},
                                           StarShot{LanguageManager::LanguageType::EN, "en"},
                                           StarShot{LanguageManager::LanguageType::HANT, "zh_TW"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
