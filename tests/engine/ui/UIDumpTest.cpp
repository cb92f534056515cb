// The state dump's "ui" list and tap-ui's object lookup, on a small canvas: what is listed (visible
// graphics only), the paths with "[N]" for repeated names, kinds, rectangles from the top-left in
// pixels, and for texts the string, cut-off and missing-glyph flags; then a text whose characters
// only the wider -outside font has.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDump.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

class UIDumpTest : public test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::Resources::SetRoot(test::SourceResources());
    MakeCanvas("root");
  }
  const nlohmann::json* Find(const nlohmann::json& ui, const std::string& path) {
    for (const auto& e : ui)
      if (e["path"] == path) return &e;
    return nullptr;
  }
  static std::vector<float> Rect(const nlohmann::json& e) { return e["rect"].get<std::vector<float>>(); }
};

TEST_F(UIDumpTest, ListsVisibleGraphicsWithPathsKindsAndTopLeftRects) {
  // A 200 x 100 image whose centre is 300 units right of and 400 above the screen's centre.
  eng::GameObject* panel = MakeRect("panel", canvas, {200, 100}, {300, 400});
  panel->AddComponent<eng::Image>();
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* b = MakeRect("item", panel, {20, 20}, {-50.f + 50.f * static_cast<float>(i), 0});
    b->AddComponent<eng::Image>();
    b->AddComponent<eng::Button>();
  }
  MakeRect("off", panel, {10, 10})->AddComponent<eng::Image>();
  panel->FindChild("off")->SetActive(false);
  eng::GameObject* faded = MakeRect("faded", canvas, {10, 10});
  faded->AddComponent<eng::Image>();
  faded->AddComponent<eng::CanvasGroup>()->alpha = 0;
  RunFrames(1);

  const nlohmann::json ui = eng::DumpUi();
  ASSERT_EQ(ui.size(), 4u) << ui.dump(1);  // the panel and three items; hidden ones are left out
  const nlohmann::json* p = Find(ui, "root/panel");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["kind"], "image");
  // 720 x 1280 at one pixel a unit: left 360 + 300 - 100, top 640 - 400 - 50.
  EXPECT_EQ(Rect(*p), (std::vector<float>{560, 190, 200, 100}));
  const nlohmann::json* third = Find(ui, "root/panel/item[2]");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ((*third)["kind"], "button");
  EXPECT_EQ(Rect(*third), (std::vector<float>{700, 230, 20, 20}));
  EXPECT_NE(Find(ui, "root/panel/item"), nullptr);

  // tap-ui finds the same objects (centre, bottom-left pixels) and nothing hidden.
  const auto at = eng::UiObjectCentre("root/panel/item[2]");
  ASSERT_TRUE(at.has_value());
  EXPECT_FLOAT_EQ(at->x, 710);
  EXPECT_FLOAT_EQ(at->y, 1040);
  EXPECT_FALSE(eng::UiObjectCentre("root/panel/off").has_value());
  EXPECT_FALSE(eng::UiObjectCentre("root/panel/item[3]").has_value());
  EXPECT_FALSE(eng::UiObjectCentre("other/panel").has_value());
}

TEST_F(UIDumpTest, TextsReportTheirDrawnLinesAndWhetherTheyAreCutOrMaskedOff) {
  eng::GameObject* fits = MakeRect("fits", canvas, {400, 100}, {0, 300});
  auto* a = fits->AddComponent<eng::Text>();
  a->text = "Start";
  a->fontSize = 40;
  a->alignment = eng::TextAnchor::MiddleCenter;
  eng::GameObject* cut = MakeRect("cut", canvas, {120, 50}, {0, 0});
  auto* b = cut->AddComponent<eng::Text>();
  b->text = "a sentence far too long for one short line";
  b->fontSize = 40;
  eng::GameObject* view = MakeRect("view", canvas, {100, 100}, {0, -300});
  view->AddComponent<eng::RectMask2D>();
  eng::GameObject* half = MakeRect("half", view, {100, 60}, {0, 50});  // its line centred on the mask's edge
  auto* ht = half->AddComponent<eng::Text>();
  ht->text = "Half";
  ht->alignment = eng::TextAnchor::MiddleCenter;
  eng::GameObject* gone = MakeRect("gone", view, {100, 60}, {0, 400});
  gone->AddComponent<eng::Text>()->text = "Gone";
  RunFrames(1);

  const nlohmann::json ui = eng::DumpUi();
  const nlohmann::json* s = Find(ui, "root/fits");
  ASSERT_NE(s, nullptr) << ui.dump(1);
  EXPECT_EQ((*s)["kind"], "text");
  EXPECT_EQ((*s)["text"], "Start");
  EXPECT_FALSE((*s)["cut"].get<bool>());
  EXPECT_FALSE((*s)["missingGlyph"].get<bool>());
  // The drawn line, not the box: narrower than 400 and centred on the box.
  const auto r = Rect(*s);
  EXPECT_LT(r[2], 200);
  EXPECT_NEAR(r[0] + r[2] / 2, 360, 1);
  EXPECT_NEAR(r[1] + r[3] / 2, 340, 2);
  const nlohmann::json* c = Find(ui, "root/cut");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE((*c)["cut"].get<bool>());
  const nlohmann::json* h = Find(ui, "root/view/half");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->value("clipped", false));
  EXPECT_EQ(Find(ui, "root/view/gone"), nullptr);
}

// Text from outside the game (a served game name) is drawn with the -outside companion of its font
// when its own font lacks characters; the UI's texts keep the small font; a character no font has
// is reported.
TEST_F(UIDumpTest, OutsideTextFallsBackToTheWiderFontAndReportsNoMissingGlyph) {
  struct Case {
    const char* text;
    const char* font;  // null: the default
    const char* used;
    bool missing;
  };
  const Case cases[] = {
      {"更多游戏", nullptr, "Fonts/zemlo", false},
      {"龙腾虎跃：四季花园探险记", nullptr, "Fonts/zemlo-outside", false},
      {"龍騰虎躍：四季花園探險記", "Fonts/zemlo-bold", "Fonts/zemlo-bold-outside", false},
      {"Crème Brûlée Café", nullptr, "Fonts/zemlo", false},
      {"\xF0\xA0\x80\x80", nullptr, "Fonts/zemlo", true},  // U+20000, outside every common set
  };
  int i = 0;
  for (const Case& c : cases) {
    eng::GameObject* go = MakeRect("t" + std::to_string(i++), canvas, {700, 80});
    auto* t = go->AddComponent<eng::Text>();
    t->text = c.text;
    t->fontSize = 40;
    if (c.font) t->font = eng::Resources::Load<eng::Font>(c.font);
    RunFrames(1);
    ASSERT_NE(t->usedFont(), nullptr);
    EXPECT_EQ(t->usedFont()->path(), c.used) << c.text;
    EXPECT_EQ(t->ShownLayout(1.f).missingGlyph, c.missing) << c.text;
    Render();
    EXPECT_GT(renderer.draws.size(), 0u) << c.text;
    go->SetActive(false);
  }
}

}  // namespace
