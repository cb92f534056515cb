// Prefab loading, Instantiate and the state dump all walk the same serialized fields.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/assets/PrefabIO.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

// Prefab files store a mood as its number, counted from Calm = 0, so the "mood": 2 in kPrefab must
// come back as Angry. Reordering the values breaks that test.
enum class Mood { Calm, Happy, Angry };

// Counts Awake calls over all Probes. It outlives a single test, so SetUp puts it back to zero.
int gAwakes = 0;

// A component with one member for each kind of serialized field the tests need: plain values, an
// enum, vectors, a colour, object and component references, an asset and two lists. The defaults
// matter, because a field the JSON leaves out is expected to be absent from the checks or to keep
// its default.
class Probe : public eng::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Mood mood = Mood::Calm;
  glm::vec2 size{0, 0};
  eng::Color tint;
  eng::Ref<eng::GameObject> target;
  eng::Ref<Probe> peer;
  std::shared_ptr<eng::Sprite> sprite;
  std::vector<int> numbers;
  std::vector<eng::Ref<eng::GameObject>> items;
  int runtimeOnly = 0;  // not serialized: Instantiate must not copy it
  // The strings are the JSON keys, and loading, copying and dumping reach a member only through
  // this list. A key that no call here names is refused on load, and a member left out, like
  // runtimeOnly, keeps its default in a copy. The base call lets Component list its own fields as
  // well.
  void Fields(eng::FieldVisitor& v) override {
    Component::Fields(v);
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("label", label);
    v("mood", mood);
    v("size", size);
    v("tint", tint);
    v("target", target);
    v("peer", peer);
    v("sprite", sprite);
    v("numbers", numbers);
    v("items", items);
  }
  void Awake() override { ++gAwakes; }
};

}  // namespace

// Ties the type name "Probe" in the JSON to the class above. The later tests load prefabs by that
// name, in "type" as well as in a reference's "component".
ENG_REGISTER_COMPONENT(Probe)

namespace {

class PrefabTest : public test::EngineTest {
 protected:
  // The base fixture starts first, then every test gets its own empty resource root. The ui folder
  // has to exist before SavePng writes into it. The image and the .sprite.json beside it together
  // form the sprite that prefabs name as "ui/dot"; its non-zero left and right border values are
  // what hasBorder() reports later.
  void SetUp() override {
    EngineTest::SetUp();
    gAwakes = 0;
    root_ = test::MakeTempDir("res");
    eng::Resources::SetRoot(root_);
    std::filesystem::create_directories(root_ / "ui");
    eng::Texture t(4, 2);
    t.Fill(eng::Color{1, 0, 0, 1});
    ASSERT_TRUE(t.SavePng(root_ / "ui/dot.png"));
    Write("ui/dot.sprite.json", R"({"pixelsPerUnit": 50, "pivot": [0.25, 1], "border": [1, 0, 1, 0]})");
  }
  // The base fixture shuts down while the resource files are still there; only then is the folder
  // deleted.
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // Takes a path relative to root_ and replaces any earlier file there. The stream is a temporary,
  // so it is flushed and closed at the end of the statement and a Load on the next line sees the
  // full text.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  std::filesystem::path root_;
};

// References are paths from the prefab's root: "" is the root itself and "body/icon" its
// grandchild. The root's component names objects that are written further down, so the tests using
// this text also cover references to objects that come later in the file.
const char* kPrefab = R"({
  "name": "panel", "layer": "UI", "rect": {"sizeDelta": [200, 100]},
  "components": [{"type": "Probe", "flag": true, "count": 7, "speed": 2.5, "label": "hi", "mood": 2,
                  "size": [3, 4], "tint": "#FF000080", "target": {"ref": "body/icon"},
                  "peer": {"ref": "body", "component": "Probe"}, "sprite": "ui/dot",
                  "numbers": [1, 2, 3], "items": [{"ref": ""}, {"ref": "body"}]}],
  "children": [
    {"name": "body", "active": false, "components": [{"type": "Probe", "count": 1}],
     "children": [{"name": "icon", "transform": {"localPosition": [1, 2, 0], "euler": [0, 0, 90]}}]}
  ]
})";

TEST_F(PrefabTest, LoadsEveryFieldKindAsAnInactiveTemplate) {
  Write("UI/panel.prefab.json", kPrefab);
  auto prefab = eng::Resources::Load<eng::Prefab>("UI/panel");
  ASSERT_TRUE(prefab);
  eng::GameObject* root = prefab->root();
  EXPECT_EQ(root->name(), "panel");
  EXPECT_EQ(root->layer(), eng::Layers::UI);
  // The file never sets "active" on the root, so being inactive comes from being a template.
  EXPECT_FALSE(root->activeInHierarchy());
  ASSERT_NE(root->rectTransform(), nullptr);
  EXPECT_EQ(root->rectTransform()->sizeDelta(), glm::vec2(200, 100));
  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->size, glm::vec2(3, 4));
  // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(p->target.get(), root->FindChild("body/icon"));
  EXPECT_EQ(p->peer.get(), root->FindChild("body")->GetComponent<Probe>());
  ASSERT_TRUE(p->sprite);
  EXPECT_FLOAT_EQ(p->sprite->pixelsPerUnit(), 50);
  EXPECT_EQ(p->sprite->pivot(), glm::vec2(0.25f, 1));
  EXPECT_TRUE(p->sprite->hasBorder());
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].get(), root);
  // children of a rect object get rect transforms unless they ask for a plain one
  EXPECT_NE(root->FindChild("body")->rectTransform(), nullptr);
  // The icon asks for a plain transform by having a "transform" entry; body has neither
  // "transform" nor "rect".
  EXPECT_EQ(root->FindChild("body/icon")->rectTransform(), nullptr);
  EXPECT_NEAR(root->FindChild("body/icon")->transform()->localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(gAwakes, 0);  // template components never run
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("UI/panel"), prefab);  // cached
}

// The full text of a broken prefab file, and a piece of the message its error must contain.
struct BadCase {
  const char* text;
  const char* problem;
};

class BadPrefabTest : public PrefabTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPrefabTest, FailsWithOneLineNamingFileAndProblem) {
  Write("bad.prefab.json", GetParam().text);
  EXPECT_FALSE(eng::Resources::Load<eng::Prefab>("bad"));
  auto errors = log_->Errors();
  // Stops the test here when nothing was logged, since errors[0] below needs an element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad.prefab.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().problem), std::string::npos) << errors[0];
}

// Each text has a single mistake, so one error line is enough to describe it. The misspelt "cuont"
// is intended: with the right spelling that file would load. In the "Nope" case the object is
// found, as "" is the root, and only the component is lacking.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadPrefabTest,
    ::testing::Values(BadCase{"{\"name\": ", "malformed JSON"},
                      BadCase{R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type \"NoSuchThing\""},
                      BadCase{R"({"components": [{"type": "Probe", "target": {"ref": "nowhere"}}]})", "no object at \"nowhere\""},
                      BadCase{R"({"components": [{"type": "Probe", "peer": {"ref": "", "component": "Nope"}}]})", "has no Nope"},
                      BadCase{R"({"components": [{"type": "Probe", "count": "seven"}]})", "count must be an integer"},
                      BadCase{R"({"components": [{"type": "Probe", "cuont": 1}]})", "unknown field \"cuont\""},
                      BadCase{R"({"components": [{"type": "Probe", "sprite": "ui/missing"}]})", "no sprite \"ui/missing\""},
                      BadCase{R"({"layer": "Clouds"})", "unknown layer"},
                      BadCase{R"([1, 2])", "root must be an object"}));

// A resource that cannot be found gives null without an error, unlike the files of BadPrefabTest,
// which exist but do not load.
TEST_F(PrefabTest, MissingResourceIsNullAndSilent) {
  EXPECT_FALSE(eng::Resources::Load<eng::Prefab>("UI/none"));
  EXPECT_FALSE(eng::Resources::Load<eng::TextAsset>("../etc/passwd"));
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0);
}

TEST_F(PrefabTest, SecondRootServesWhatTheFirstLacks) {
  auto extra = test::MakeTempDir("bundle");
  std::ofstream(extra / "note.txt") << "from bundle";
  Write("first.txt", "shipped");
  eng::Resources::AddRoot(extra);
  EXPECT_EQ(eng::Resources::Load<eng::TextAsset>("note")->text(), "from bundle");
  EXPECT_EQ(eng::Resources::Load<eng::TextAsset>("first")->text(), "shipped");
  // TearDown removes only root_, so this second folder is deleted here.
  std::filesystem::remove_all(extra);
}

// The entry's Probe is merged into the one from part instead of being added beside it: count stays
// 3 from part, label becomes "L" from the entry, and the name changes from "part" to "left".
TEST_F(PrefabTest, NestedPrefabIsCopiedAndItsEntryOverrides) {
  Write("part.prefab.json", R"({"name": "part", "components": [{"type": "Probe", "count": 3, "target": {"ref": "tip"}}],
                                "children": [{"name": "tip"}]})");
  Write("whole.prefab.json", R"({"name": "whole", "children": [{"prefab": "part", "name": "left",
                                 "components": [{"type": "Probe", "label": "L"}]}]})");
  auto prefab = eng::Resources::Load<eng::Prefab>("whole");
  ASSERT_TRUE(prefab);
  auto* left = prefab->root()->FindChild("left");
  ASSERT_NE(left, nullptr);
  auto* p = left->GetComponent<Probe>();
  EXPECT_EQ(left->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(p->count, 3);
  EXPECT_EQ(p->label, "L");
  // "tip" was written relative to part's own root, so it must still resolve inside the nested
  // copy, although its path from whole would be "left/tip".
  EXPECT_EQ(p->target.get(), left->FindChild("tip"));
}

TEST_F(PrefabTest, PrefabThatNestsItselfIsRefused) {
  Write("loop.prefab.json", R"({"children": [{"prefab": "loop"}]})");
  EXPECT_FALSE(eng::Resources::Load<eng::Prefab>("loop"));
  EXPECT_TRUE(log_->HasError("nests itself"));
}

// Each level of a tree costs stack in the builder, in Instantiate and in the destructor: a file
// nesting thousands of levels is refused with one line, and a tree just inside the limit still loads.
TEST_F(PrefabTest, ObjectsNestedTooDeepAreRefused) {
  // Wraps an empty object in depth levels of children: nested(2) is {"children": [{"children":
  // [{}]}]}, three objects with the innermost two steps below the root.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  Write("deep.prefab.json", nested(10000));
  EXPECT_FALSE(eng::Resources::Load<eng::Prefab>("deep"));
  ASSERT_EQ(log_->Errors().size(), 1u);
  EXPECT_TRUE(log_->HasError("nest deeper than")) << log_->Errors()[0];

  Write("tall.prefab.json", nested(150));
  auto tall = eng::Resources::Load<eng::Prefab>("tall");
  ASSERT_TRUE(tall);
  int depth = 0;
  // Counts steps down from the root, not objects, so nested(150) gives 150 for its 151 objects.
  for (const eng::GameObject* g = tall->root(); !g->children().empty(); g = g->children().front().get()) ++depth;
  EXPECT_EQ(depth, 150);
}

TEST_F(PrefabTest, InstantiateCopiesFieldsRemapsInsideRefsKeepsOutsideAndAwakes) {
  Write("UI/panel.prefab.json", kPrefab);
  auto prefab = eng::Resources::Load<eng::Prefab>("UI/panel");
  ASSERT_TRUE(prefab);
  auto* outside = eng::GameObject::Create("outside");
  // A path in a file cannot name a scene object, so the outside reference is set on the template
  // by hand.
  prefab->root()->FindChild("body")->GetComponent<Probe>()->target = outside;
  prefab->root()->GetComponent<Probe>()->runtimeOnly = 99;

  eng::GameObject* copy = eng::Instantiate(prefab->root());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->FindChild("body")->activeSelf());
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->count, 7);
  EXPECT_EQ(p->runtimeOnly, 0);
  EXPECT_EQ(p->target.get(), copy->FindChild("body/icon"));                          // remapped
  EXPECT_EQ(p->peer.get(), copy->FindChild("body")->GetComponent<Probe>());           // remapped
  EXPECT_EQ(copy->FindChild("body")->GetComponent<Probe>()->target.get(), outside);  // kept
  EXPECT_EQ(p->items[1].get(), copy->FindChild("body"));
  // Assets are shared: the copy holds the same sprite as the template.
  EXPECT_EQ(p->sprite, prefab->root()->GetComponent<Probe>()->sprite);
  EXPECT_EQ(gAwakes, 1);  // the inactive body has not woken
  // Copies a live object this time, not a template. The reference must move on to the newest tree
  // and not stay with copy's icon.
  eng::GameObject* second = eng::Instantiate(copy, copy->transform());
  EXPECT_EQ(second->GetComponent<Probe>()->target.get(), second->FindChild("body/icon"));
}

TEST_F(PrefabTest, DumpWritesTheTreeWithPathsForReferences) {
  Write("UI/panel.prefab.json", kPrefab);
  auto prefab = eng::Resources::Load<eng::Prefab>("UI/panel");
  ASSERT_TRUE(prefab);
  nlohmann::json d = eng::DumpObjectTree(prefab->root());
  EXPECT_EQ(d["name"], "panel");
  EXPECT_EQ(d["layer"], "UI");
  const auto& probe = d["components"][0];
  EXPECT_EQ(probe["type"], "Probe");
  EXPECT_EQ(probe["target"]["ref"], "body/icon");
  EXPECT_EQ(probe["peer"]["component"], "Probe");
  EXPECT_EQ(probe["sprite"], "ui/dot");
  EXPECT_EQ(probe["tint"], "#FF000080");
  EXPECT_EQ(d["children"][0]["active"], false);
  // the dump reads back as a prefab with the same fields
  Write("again.prefab.json", d.dump());
  // Loaded under a new name, because "UI/panel" would return the cached prefab without reading the
  // dump.
  auto again = eng::Resources::Load<eng::Prefab>("again");
  ASSERT_TRUE(again) << (log_->Errors().empty() ? "" : log_->Errors()[0]);
  EXPECT_EQ(eng::DumpObjectTree(again->root()), d);
}

}  // namespace

namespace {

// The index counts from zero among components of one type on the object. Both Probes refer to
// themselves, so a loader that ignored "index": 1 would give the second one probes[0] and fail.
// The dump writes the index only where it is not the first.
TEST_F(PrefabTest, ComponentReferenceTakesTheFirstOfItsTypeOrTheIndexed) {
  Write("two.prefab.json", R"({"name": "two", "components": [
      {"type": "Probe", "count": 1, "peer": {"ref": "", "component": "Probe"}},
      {"type": "Probe", "count": 2, "peer": {"ref": "", "component": "Probe", "index": 1}}]})");
  auto prefab = eng::Resources::Load<eng::Prefab>("two");
  ASSERT_TRUE(prefab);
  auto probes = prefab->root()->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->peer.get(), probes[0]);
  EXPECT_EQ(probes[1]->peer.get(), probes[1]);
  nlohmann::json d = eng::DumpObjectTree(prefab->root());
  EXPECT_FALSE(d["components"][0]["peer"].contains("index"));
  EXPECT_EQ(d["components"][1]["peer"]["index"], 1);

  // This object has one Probe, so 0 is its only valid index.
  Write("three.prefab.json", R"({"components": [{"type": "Probe", "peer": {"ref": "", "component": "Probe", "index": 2}}]})");
  EXPECT_FALSE(eng::Resources::Load<eng::Prefab>("three"));
  EXPECT_TRUE(log_->HasError("has no Probe number 2"));
}

}  // namespace
