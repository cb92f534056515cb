/*
 * Lets the player build a board by dragging cars, has it proven in the background and keeps,
 * plays, copies or shares the solvable ones. Edits go to board_ and then through Changed, which
 * drops the old proof, asks prover_ for a new one and redraws; Update collects the answer, files
 * the level in MyLevels and redraws again. The widgets are made once by Build, placed by Layout
 * for a tall or wide window and filled by Refresh from the present state. Boards can also arrive
 * by a typed code, a start code or the list of kept levels, and those are proven in place. A
 * search for the hardest layout runs on its own thread, which Update joins.
 */
#include "game/screens/Zemlo_EditorWindow.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Font.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Compat.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/puzzle/MyLevels.h"
#include "game/puzzle/ProofWorker.h"
#include "game/puzzle/model/BoardText.h"
#include "game/puzzle/model/LevelShareCode.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameStateDump.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/window/UIManager.h"

ENG_REGISTER_COMPONENT(EditorSurface)
ENG_REGISTER_COMPONENT(Zemlo_EditorWindow)

namespace {

std::string Tr(const std::string& key) { return LanguageManager::inst().GetTxt(key); }

// Puts the values in for the first "{0}" and the first "{1}". The 3 is the length of a mark, and a
// text without a mark passes through: "{0}/3" with "2" gives "2/3".
std::string Fill(std::string t, const std::string& a, const std::string& b = {}) {
  const std::pair<const char*, const std::string*> args[] = {{"{0}", &a}, {"{1}", &b}};
  for (const auto& [mark, value] : args)
    if (auto at = t.find(mark); at != std::string::npos) t.replace(at, 3, *value);
  return t;
}

// Layout scales this block to the window, so the positions and sizes in this code are in the
// block's units and not in pixels.
constexpr float kBlockW = 720.0f;   // the tall block; the wide one is the same turned
constexpr float kBlockH = 1280.0f;
constexpr int kTraySlots = 5;
constexpr int kListRows = 5;
const eng::Color kInk{0.35f, 0.40f, 0.51f, 1};
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kCell{0.86f, 0.89f, 0.94f, 1};
const eng::Color kSelected{1.0f, 0.93f, 0.55f, 1};
const eng::Color kShade{0.12f, 0.14f, 0.2f, 0.72f};

// Anchors and pivot are in the middle, so pos is the distance from the parent's centre, with y
// going up. The layer is taken from the parent.
eng::GameObject* MakeRect(eng::Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent, true);
  go->SetLayer(parent->gameObject()->layer());
  eng::RectTransform* rt = go->rectTransform();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return go;
}

// Moves and resizes only; it relies on the centred anchors MakeRect gave the object.
void Place(eng::GameObject* go, glm::vec2 pos, glm::vec2 size) {
  if (!go) return;
  go->rectTransform()->SetAnchoredPosition(pos);
  go->rectTransform()->SetSizeDelta(size);
}

// An empty sprite name leaves a plain coloured rectangle, as used for the shade, the exit mark and
// the clear drag surface. Raycast decides whether the image takes touches or lets them through to
// what lies under it.
eng::Image* AddImage(eng::GameObject* go, const std::string& sprite, eng::Color color, bool raycast, bool sliced) {
  eng::Image* image = go->AddComponent<eng::Image>();
  if (!sprite.empty()) image->sprite = eng::Resources::Load<eng::Sprite>(sprite);
  image->color = color;
  image->raycastTarget = raycast;
  if (sliced) image->type = eng::Image::Type::Sliced;
  return image;
}

// The text may shrink to half its size but not below 12: 34 can go down to 17, and 20 stops at 12.
// It takes no raycasts, so a tap on a label reaches the button under it.
eng::Text* AddText(eng::GameObject* go, int size, eng::Color color, bool bold) {
  eng::Text* t = go->AddComponent<eng::Text>();
  t->font = eng::Resources::Load<eng::Font>(bold ? "Fonts/zemlo-bold" : "Fonts/zemlo");
  t->fontSize = size;
  t->color = color;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = std::max(12, size / 2);
  t->resizeTextMaxSize = size;
  return t;
}

eng::Text* MakeText(eng::Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size, int fontSize,
                    eng::Color color, bool bold) {
  return AddText(MakeRect(parent, name, pos, size), fontSize, color, bold);
}

// A shaded layer over the whole screen that takes every tap, with a panel of `panelSize` in its
// middle (the code pad, the list of the player's levels).
eng::GameObject* MakeOverlay(eng::Transform* parent, const std::string& name, glm::vec2 panelSize) {
  // At 1400 a side it covers the block whichever way round it is, as the longer side of that is
  // 1280. Its image takes raycasts, which keeps taps from the editor below.
  eng::GameObject* overlay = MakeRect(parent, name, {0, 0}, {1400, 1400});
  AddImage(overlay, "", kShade, true, false);
  AddImage(MakeRect(overlay->transform(), "panel", {0, 0}, panelSize), "Sprite/ui/panel", kWhite, true, true);
  return overlay;
}

// Text on the sky behind the screen, and labels on each colour of button art: dark shades of the
// art behind them, so every text stands out from it (the other screens' palette).
const eng::Color kNavy{0.078f, 0.188f, 0.416f, 1};  // #14306A
const eng::Color kBrown{0.416f, 0.200f, 0.000f, 1};  // #6A3300
const eng::Color kDarkGreen{0.078f, 0.314f, 0.118f, 1};  // #14501E
const eng::Color kSlate{0.180f, 0.227f, 0.290f, 1};  // #2E3A4A
const eng::Color kDarkRed{0.353f, 0.055f, 0.031f, 1};  // #5A0E08
const eng::Color kBinMark{0.227f, 0.031f, 0.016f, 1};  // #3A0804, on the round red bin

// Chosen from the art's name, so a button whose art changes, like the side buttons in Refresh,
// gets a label colour to match by asking again.
eng::Color LabelColourOn(const std::string& sprite) {
  const auto has = [&sprite](const char* part) { return sprite.find(part) != std::string::npos; };
  if (has("orange") || has("yellow")) return kBrown;
  if (has("green")) return kDarkGreen;
  if (has("grey")) return kSlate;
  if (has("red")) return kDarkRed;
  return kNavy;  // blue and purple
}

KelButton* MakeButton(eng::Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                      const std::string& sprite) {
  // The image takes the taps for the button, and the label is a child stretched over it with a
  // small inset, 20 in width and 14 in height. The child's name "label" is what SetLabel and
  // Refresh look for.
  eng::GameObject* go = MakeRect(parent, name, pos, size);
  AddImage(go, sprite, kWhite, true, true);
  KelButton* b = go->AddComponent<KelButton>();
  eng::GameObject* label = eng::GameObject::Create("label", go->transform(), true);
  label->SetLayer(go->layer());
  eng::RectTransform* rt = label->rectTransform();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 3});
  rt->SetSizeDelta({-20, -14});
  // One line that shrinks to fit rather than wraps.
  AddText(label, 34, LabelColourOn(sprite), true)->horizontalOverflow = eng::Text::HorizontalWrapMode::Overflow;
  return b;
}

// Writes only a text that differs, so Refresh can run over all labels without touching those that
// are right already. A null button is ignored.
void SetLabel(KelButton* b, const std::string& text) {
  if (!b) return;
  if (eng::GameObject* label = b->gameObject()->FindChild("label"))
    if (eng::Text* t = label->GetComponent<eng::Text>(); t && t->text != text) t->text = text;
}

void SetTextOf(eng::Text* t, const std::string& text) {
  if (t && t->text != text) t->text = text;
}

// The look depends on the car's place in the list, so it stays the same as long as that place
// does. Cars of two skip look 1, which belongs to the main car: index 0 gets look 2, hence the
// count less one in the remainder.
std::string PieceSprite(const EditBoard::Piece& p, int index) {
  if (p.main) return "Sprite/car/car_2_1";
  if (p.size == 3) return "Sprite/car/car_3_" + std::to_string(1 + index % LevelRules::kLooksOfSize3);
  return "Sprite/car/car_2_" + std::to_string(2 + index % (LevelRules::kLooksOfSize2 - 1));
}

std::string Stars(int n) { return Fill(Tr("{0}/3星"), std::to_string(n)); }

}  // namespace

// ---- the surface ----

void EditorSurface::OnPointerDown(eng::PointerEventData& e) {
  // A new press starts as a tap; only OnBeginDrag turns it into a drag.
  dragging_ = false;
  if (onDown) onDown(e.position);
}
void EditorSurface::OnPointerUp(eng::PointerEventData& e) {
  // One gesture must end once. When a drag is on, the release is reported by OnEndDrag, and
  // reporting it here too would end the gesture before that.
  if (dragging_) return;  // the drag's end takes it
  if (onUp) onUp(e.position);
}
void EditorSurface::OnBeginDrag(eng::PointerEventData& e) {
  dragging_ = true;
  // The first drag event is passed on as well, so the window learns of the drag at its start and
  // not at the next movement.
  if (onDrag) onDrag(e.position);
}
void EditorSurface::OnDrag(eng::PointerEventData& e) {
  if (onDrag) onDrag(e.position);
}
void EditorSurface::OnEndDrag(eng::PointerEventData& e) {
  dragging_ = false;
  if (onUp) onUp(e.position);
}

// ---- the window ----

Zemlo_EditorWindow::Zemlo_EditorWindow() = default;
// The thread works on this object's members, so it must end before they go. A std::thread
// destroyed while still joinable would also end the program.
Zemlo_EditorWindow::~Zemlo_EditorWindow() {
  if (hardThread_.joinable()) hardThread_.join();
}

// Callbacks given to the language manager and the state dump hold a Ref and test it, since both
// keep them independently of the window.
void Zemlo_EditorWindow::DoInit() {
  prover_ = std::make_unique<ProofWorker>();
  Build();
  eng::Ref<Zemlo_EditorWindow> self(this);
  LanguageManager::inst().OnLanguageChange += [self] {
    if (self) self->Refresh();
  };
  GameStateDump::Set("editor", [self](nlohmann::json& v) {
    v = nlohmann::json::object();
    if (!self) return;
    const Zemlo_EditorWindow& w = *self;
    v["showing"] = w.isShowing;
    v["side"] = w.board_.Side();
    v["cars"] = static_cast<int>(w.board_.Pieces().size());
    v["board"] = BoardText::Format(w.board_.ToLevel(), "/");
    v["selected"] = w.selected_;
    v["status"] = w.status_ ? w.status_->text : "";
    v["notice"] = w.notice_;
    v["code"] = w.proof_.code;
    v["proven"] = w.proven_;
    // The par is reported only with a proof at hand; -1 stands for none yet.
    v["par"] = w.proven_ ? w.proof_.par : -1;
    v["canUndo"] = w.board_.CanUndo();
    v["canRedo"] = w.board_.CanRedo();
    v["myIndex"] = w.myIndex_;
    v["pad"] = w.pad_ && w.pad_->activeSelf();
    v["padText"] = w.padText_;
    v["padNotice"] = w.padNotice_;
    v["list"] = w.list_ && w.list_->activeSelf();
    nlohmann::json levels = nlohmann::json::array();
    for (const MyLevel& l : MyLevels::inst().List())
      levels.push_back({{"code", l.code}, {"par", l.par}, {"best", l.best}, {"stars", l.stars}, {"number", l.number},
                        {"name", l.name}});
    v["myLevels"] = levels;
  });
}

// Makes the widgets once and leaves nearly all of them at the origin, for Layout at the end gives
// them their places. Later siblings lie above earlier ones, so the surface comes first and the two
// panels last. Without the "content" child nothing is made, and a null block_ is how the other
// methods know it.
void Zemlo_EditorWindow::Build() {
  block_ = BindChild("content");
  if (!block_) return;
  eng::Transform* root = block_->transform();
  // The surface under everything takes the drags; buttons above it take their taps.
  eng::GameObject* surface = MakeRect(root, "surface", {0, 0}, {kBlockW, kBlockH});
  AddImage(surface, "", eng::Color::Clear(), true, false);
  EditorSurface* s = surface->AddComponent<EditorSurface>();
  eng::Ref<Zemlo_EditorWindow> self(this);
  s->onDown = [self](glm::vec2 p) { if (self) self->PointerDown(p); };
  s->onDrag = [self](glm::vec2 p) { if (self) self->PointerDrag(p); };
  s->onUp = [self](glm::vec2 p) { if (self) self->PointerUp(p); };

  // Makes a button, stores it in the given member and records its text key. The label stays empty
  // here: Refresh fills it from labels_, which is also how it follows a change of language.
  auto button = [&](eng::Ref<KelButton>& field, const std::string& name, const std::string& sprite,
                    const std::string& key, std::function<void()> f) {
    KelButton* b = MakeButton(root, name, {0, 0}, {130, 80}, sprite);
    b->OnClick = [f](eng::GameObject*) { f(); };
    field = b;
    labels_.push_back({field, key});
  };
  title_ = MakeText(root, "title", {0, 0}, {420, 80}, 46, kNavy, true);
  {
    KelButton* close = MakeButton(root, "btn_close", {0, 0}, {100, 104}, "Sprite/ui/round_orange");
    eng::GameObject* icon = MakeRect(close->transform(), "icon", {0, 5}, {56, 56});
    AddImage(icon, "Sprite/icon/back", kWhite, false, false);
    close->OnClick = [self](eng::GameObject*) { if (self) self->DoPauseKey(); };
    btn_close = close;
  }
  // One button per allowed side, from the smallest up. Layout and Refresh reach them by index, so
  // button i has to stand for kMinSide + i.
  for (int side = LevelRules::kMinSide; side <= LevelRules::kMaxSide; ++side) {
    KelButton* b = MakeButton(root, "btn_side" + std::to_string(side), {0, 0}, {150, 76}, "Sprite/ui/button_blue");
    b->OnClick = [self, side](eng::GameObject*) { if (self) self->SetSide(side); };
    SetLabel(b, std::to_string(side) + "×" + std::to_string(side));
    sideButtons_.emplace_back(b);
  }
  boardGo_ = MakeRect(root, "board", {0, 0}, {boardSide_, boardSide_});
  AddImage(boardGo_.get(), "Sprite/ui/panel", kWhite, false, true);
  // Cells for the largest side are made once, row by row with kMaxSide to a row. Refresh hides
  // those outside the present side, so a change of side creates nothing.
  for (int i = 0; i < LevelRules::kMaxSide * LevelRules::kMaxSide; ++i) {
    eng::GameObject* c = MakeRect(boardGo_->transform(), "cell", {0, 0}, {10, 10});
    AddImage(c, "Sprite/ui/white_round", kCell, false, true);
    cells_.emplace_back(c);
  }
  exitGo_ = MakeRect(boardGo_->transform(), "exit", {0, 0}, {20, 60});
  AddImage(exitGo_.get(), "", eng::Color{0.95f, 0.45f, 0.3f, 1}, false, false);
  // A car covers at least two cells, so half the cells is the most cars a full board can hold.
  for (int i = 0; i < LevelRules::kMaxSide * LevelRules::kMaxSide / 2; ++i) {
    eng::GameObject* p = MakeRect(boardGo_->transform(), "car" + std::to_string(i), {0, 0}, {10, 10});
    AddImage(p, "Sprite/car/car_2_2", kWhite, false, false);
    p->SetActive(false);
    pieces_.emplace_back(p);
  }
  status_ = MakeText(root, "status", {0, 0}, {640, 56}, 36, kNavy, true);
  notice_txt_ = MakeText(root, "notice", {0, 0}, {640, 48}, 30, kBrown, false);
  trayGo_ = MakeRect(root, "tray", {0, 0}, {640, 150});
  AddImage(trayGo_.get(), "Sprite/ui/panel", kWhite, false, true);
  // The fields are size, across and main. The main car has to be slot 0, because Refresh fades
  // that slot while the board has one; the others are cars of two and three, first across and then
  // down.
  const EditBoard::Piece trayPieces[kTraySlots] = {
      {2, true, true, {}}, {2, true, false, {}}, {3, true, false, {}}, {2, false, false, {}}, {3, false, false, {}}};
  for (int i = 0; i < kTraySlots; ++i) {
    eng::GameObject* go = MakeRect(trayGo_->transform(), "slot" + std::to_string(i), {0, 0}, {10, 10});
    AddImage(go, PieceSprite(trayPieces[i], i), kWhite, false, false);
    slots_.push_back({trayPieces[i], go});
  }
  // The bin is just a picture at the tray's end: PointerUp removes a car dropped anywhere on the
  // tray.
  bin_ = MakeRect(trayGo_->transform(), "bin", {0, 0}, {80, 80});
  AddImage(bin_.get(), "Sprite/ui/round_red", kWhite, false, false);
  {
    eng::GameObject* x = MakeRect(bin_->transform(), "label", {0, 2}, {70, 70});
    AddText(x, 44, kBinMark, true)->text = "×";
  }
  // Undo and redo go through Changed only when the board really stepped, so a tap with nothing to
  // undo doesn't throw the proof away.
  button(btn_undo, "btn_undo", "Sprite/ui/button_purple", "撤销", [self] {
    if (self && self->board_.Undo()) self->Changed();
  });
  button(btn_redo, "btn_redo", "Sprite/ui/button_purple", "重做", [self] {
    if (self && self->board_.Redo()) self->Changed();
  });
  button(btn_turn, "btn_turn", "Sprite/ui/button_blue", "转向", [self] { if (self) self->TurnSelected(); });
  button(btn_hardest, "btn_hardest", "Sprite/ui/button_orange", "最难", [self] { if (self) self->AskHardest(); });
  button(btn_play, "btn_play", "Sprite/ui/button_green", "试玩", [self] { if (self) self->Play(); });
  code_txt_ = MakeText(root, "code", {0, 0}, {340, 60}, 36, kNavy, true);
  button(btn_copy, "btn_copy", "Sprite/ui/button_blue", "复制", [self] { if (self) self->Copy(); });
  button(btn_share, "btn_share", "Sprite/ui/button_blue", "分享", [self] { if (self) self->Share(); });
  button(btn_enter, "btn_enter", "Sprite/ui/button_yellow", "输入代码", [self] { if (self) self->ShowPad(true); });
  button(btn_list, "btn_list", "Sprite/ui/button_yellow", "我的关卡", [self] { if (self) self->ShowList(true); });
  // Made after the board and the tray so that the dragged car is drawn over both, and without
  // raycasts so it takes no touches itself.
  ghost_ = MakeRect(root, "ghost", {0, 0}, {10, 10});
  AddImage(ghost_.get(), "Sprite/car/car_2_2", eng::Color{1, 1, 1, 0.75f}, false, false);
  ghost_->SetActive(false);

  // The code pad: the code's own characters as keys, a delete key, OK and cancel.
  pad_ = MakeOverlay(root, "pad", {700, 700});
  {
    eng::Transform* pt = pad_->transform();
    MakeText(pt, "title", {0, 290}, {600, 60}, 40, kInk, true)->text = Tr("输入代码");
    labels_.push_back({nullptr, "输入代码"});
    padText_txt_ = MakeText(pt, "text", {0, 210}, {600, 70}, 44, kInk, true);
    padNotice_txt_ = MakeText(pt, "notice", {0, 150}, {620, 44}, 28, eng::Color{0.85f, 0.3f, 0.25f, 1}, false);
    const std::string_view alphabet = LevelShareCode::kAlphabet;
    // One round more than the alphabet has characters: the extra one makes the delete key. Eight
    // keys go to a row, with x from -280 to 280 and 80 down for each row.
    for (std::size_t i = 0; i <= alphabet.size(); ++i) {
      const int col = static_cast<int>(i % 8), row = static_cast<int>(i / 8);
      const glm::vec2 at{-280.0f + 80.0f * col, 80.0f - 80.0f * row};
      const bool del = i == alphabet.size();
      KelButton* k = MakeButton(pt, del ? std::string("key_del") : std::string("key_") + alphabet[i], at,
                                del ? glm::vec2{230, 70} : glm::vec2{70, 70},
                                del ? "Sprite/ui/button_red" : "Sprite/ui/button_blue");
      if (del) {
        // The delete key is 230 wide against 70, so its centre moves 80 to the right. That puts
        // its left edge at 35 left of the column's centre, in line with the other keys.
        k->gameObject()->rectTransform()->SetAnchoredPosition({at.x + 80.0f, at.y});
        k->OnClick = [self](eng::GameObject*) { if (self) self->PadKey('\b'); };
        labels_.push_back({k, "删除"});
      } else {
        // Copied into the handler by value, so each key keeps its own character after the loop has
        // moved on.
        const char c = alphabet[i];
        SetLabel(k, std::string(1, c));
        k->OnClick = [self, c](eng::GameObject*) { if (self) self->PadKey(c); };
      }
    }
    KelButton* ok = MakeButton(pt, "btn_ok", {150, -270}, {240, 86}, "Sprite/ui/button_green");
    ok->OnClick = [self](eng::GameObject*) { if (self) self->PadOk(); };
    labels_.push_back({ok, "打开"});
    KelButton* cancel = MakeButton(pt, "btn_cancel", {-150, -270}, {240, 86}, "Sprite/ui/button_grey");
    cancel->OnClick = [self](eng::GameObject*) { if (self) self->ShowPad(false); };
    labels_.push_back({cancel, "取消"});
  }
  pad_->SetActive(false);

  // The player's levels, a page at a time.
  list_ = MakeOverlay(root, "levels", {710, 700});
  {
    eng::Transform* lt = list_->transform();
    MakeText(lt, "title", {0, 300}, {600, 60}, 40, kInk, true);
    labels_.push_back({nullptr, "我的关卡"});
    listEmpty_ = MakeText(lt, "empty", {0, 60}, {600, 60}, 32, kInk, false);
    for (int r = 0; r < kListRows; ++r) {
      Row row;
      const float y = 210.0f - 92.0f * r;
      row.go = MakeRect(lt, "row" + std::to_string(r), {0, y}, {680, 84});
      AddImage(row.go.get(), "Sprite/ui/white_round", kCell, false, true);
      eng::Transform* rt = row.go->transform();
      row.name = MakeText(rt, "name", {-220, 16}, {230, 44}, 30, kInk, true);
      row.info = MakeText(rt, "info", {-220, -24}, {230, 34}, 24, kInk, false);
      // The order gives the buttons their action numbers, and ListAction tells them apart by
      // those: 0 plays, 1 edits, 2 renames and 3 deletes. A change of order here needs the same
      // change there.
      const char* keys[] = {"试玩", "编辑", "改名", "删除"};
      const char* sprites[] = {"Sprite/ui/button_green", "Sprite/ui/button_blue", "Sprite/ui/button_yellow",
                               "Sprite/ui/button_red"};
      for (int a = 0; a < 4; ++a) {
        KelButton* b = MakeButton(rt, std::string("btn") + std::to_string(a), {-44.0f + 104.0f * a, 0}, {100, 68},
                                  sprites[a]);
        // The row number is a place on the page and not a level; ListAction adds the page's start
        // at the time of the tap.
        b->OnClick = [self, r, a](eng::GameObject*) { if (self) self->ListAction(r, a); };
        labels_.push_back({b, keys[a]});
      }
      rows_.push_back(row);
    }
    KelButton* prev = MakeButton(lt, "btn_prev", {-230, -280}, {120, 80}, "Sprite/ui/button_purple");
    SetLabel(prev, "<");
    prev->OnClick = [self](eng::GameObject*) {
      if (self && self->listPage_ > 0) {
        --self->listPage_;
        self->FreshList();
      }
    };
    KelButton* next = MakeButton(lt, "btn_next", {-90, -280}, {120, 80}, "Sprite/ui/button_purple");
    SetLabel(next, ">");
    next->OnClick = [self](eng::GameObject*) {
      // With five rows to a page and 10 levels, page index 1 gives 2 * 5 < 10, which is false, so
      // there is no empty third page to step to.
      if (self && (self->listPage_ + 1) * kListRows < MyLevels::inst().Count()) {
        ++self->listPage_;
        self->FreshList();
      }
    };
    listPageTxt_ = MakeText(lt, "page", {-160, -225}, {200, 36}, 26, kInk, false);
    KelButton* newLevel = MakeButton(lt, "btn_new", {90, -280}, {150, 80}, "Sprite/ui/button_green");
    newLevel->OnClick = [self](eng::GameObject*) {
      if (!self) return;
      self->ShowList(false);
      self->ShowNew();
    };
    labels_.push_back({newLevel, "新建"});
    KelButton* close = MakeButton(lt, "btn_close", {250, -280}, {150, 80}, "Sprite/ui/button_grey");
    close->OnClick = [self](eng::GameObject*) { if (self) self->ShowList(false); };
    labels_.push_back({close, "关闭"});
  }
  list_->SetActive(false);
  // Only now do all the parts Layout and Refresh use exist.
  Layout();
}

// Can be called again at any time after Build: it places everything from fixed numbers and the
// window's size. A block_ that exists means Build ran to its end, so the widgets below are used
// without further tests.
void Zemlo_EditorWindow::Layout() {
  if (!block_) return;
  UIManager& ui = UIManager::inst();
  const float w = static_cast<float>(ui.ScreenWidth > 0 ? ui.ScreenWidth : kBlockW);
  const float h = static_cast<float>(ui.ScreenHeight > 0 ? ui.ScreenHeight : kBlockH);
  // Wide needs more than a slight excess: 1000 by 900 stays with the tall layout, as 1000 is under
  // 1080, while 1920 by 1080 takes the wide one.
  wide_ = w > h * 1.2f;
  const glm::vec2 blockSize = wide_ ? glm::vec2{kBlockH, kBlockW} : glm::vec2{kBlockW, kBlockH};
  // The smaller of the two ratios keeps the whole block in the window: 1920 by 1080 gives 1.5 both
  // ways, and 720 by 1600 gives 1, with room left above and below.
  const float scale = std::min(w / blockSize.x, h / blockSize.y);
  block_->rectTransform()->SetSizeDelta(blockSize);
  block_->rectTransform()->SetLocalScale({scale, scale, 1});
  if (eng::GameObject* s = block_->FindChild("surface")) Place(s, {0, 0}, blockSize);
  const glm::vec2 button{130, 80};
  if (!wide_) {
    Place(btn_close->gameObject(), {-300, 570}, {100, 104});
    Place(title_->gameObject(), {0, 570}, {420, 80});
    for (int i = 0; i < 3; ++i) Place(sideButtons_[i]->gameObject(), {-170.0f + 170.0f * i, 468}, {150, 76});
    // Kept in members and not just given to the widget, because CellAt and CellSize turn touches
    // into cells with the same numbers.
    boardCentre_ = {0, 150};
    boardSide_ = 540;
    Place(status_->gameObject(), {0, -158}, {660, 50});
    Place(notice_txt_->gameObject(), {0, -206}, {660, 36});
    // InTray and PointerDown measure from this centre, so it must stay the place the tray is
    // really put at.
    trayCentre_ = {0, -302};
    Place(trayGo_.get(), trayCentre_, {680, 140});
    const KelButton* row[] = {btn_undo.get(), btn_redo.get(), btn_turn.get(), btn_hardest.get(), btn_play.get()};
    for (int i = 0; i < 5; ++i) Place(row[i]->gameObject(), {-284.0f + 142.0f * i, -428}, button);
    Place(code_txt_->gameObject(), {-165, -512}, {350, 60});
    Place(btn_copy->gameObject(), {95, -512}, {150, 76});
    Place(btn_share->gameObject(), {260, -512}, {150, 76});
    Place(btn_enter->gameObject(), {-170, -596}, {320, 76});
    Place(btn_list->gameObject(), {170, -596}, {320, 76});
  } else {
    Place(btn_close->gameObject(), {-580, 290}, {100, 104});
    Place(title_->gameObject(), {-300, 300}, {420, 70});
    boardCentre_ = {-300, -50};
    boardSide_ = 540;
    for (int i = 0; i < 3; ++i) Place(sideButtons_[i]->gameObject(), {150.0f + 165.0f * i, 290}, {150, 76});
    Place(status_->gameObject(), {310, 210}, {600, 50});
    Place(notice_txt_->gameObject(), {310, 160}, {600, 40});
    trayCentre_ = {310, 65};
    Place(trayGo_.get(), trayCentre_, {620, 150});
    const KelButton* row[] = {btn_undo.get(), btn_redo.get(), btn_turn.get(), btn_hardest.get(), btn_play.get()};
    for (int i = 0; i < 5; ++i) Place(row[i]->gameObject(), {62.0f + 124.0f * i, -70}, {118, 80});
    Place(code_txt_->gameObject(), {140, -170}, {300, 60});
    Place(btn_copy->gameObject(), {380, -170}, {140, 80});
    Place(btn_share->gameObject(), {540, -170}, {140, 80});
    Place(btn_enter->gameObject(), {160, -270}, {290, 80});
    Place(btn_list->gameObject(), {460, -270}, {290, 80});
  }
  Place(boardGo_.get(), boardCentre_, {boardSide_, boardSide_});
  // The tray: a slot per kind of car, the bin at the end.
  const float trayW = wide_ ? 620.0f : 680.0f;
  // Six equal parts, five for the slots and one for the bin. PointerDown divides by the same
  // spacing to find the slot under a touch.
  traySpacing_ = trayW / (kTraySlots + 1);
  const float cell = 40.0f;
  for (int i = 0; i < kTraySlots; ++i) {
    const EditBoard::Piece& p = slots_[static_cast<std::size_t>(i)].piece;
    eng::GameObject* go = slots_[static_cast<std::size_t>(i)].go.get();
    // Each car sits in the middle of its part: at a width of 680 a part is about 113, slot 0
    // stands at -283 and the bin, at 5.5 parts, at 283.
    const float x = -trayW * 0.5f + traySpacing_ * (i + 0.5f);
    go->rectTransform()->SetAnchoredPosition({x, 0});
    go->rectTransform()->SetSizeDelta({p.size * cell, cell});
    // The car art lies across, so a car standing down is the same picture turned by a quarter.
    go->rectTransform()->SetLocalEulerAngles({0, 0, p.across ? 0.0f : -90.0f});
  }
  bin_->rectTransform()->SetAnchoredPosition({-trayW * 0.5f + traySpacing_ * (kTraySlots + 0.5f), 0});
  // The cells and cars are sized from boardSide_, so they have to be drawn again after it is set.
  Refresh();
}

// The 24 leaves a rim of 12 on each side of the panel. A board of 540 with a side of 6 gives cells
// of 516 / 6 = 86.
float Zemlo_EditorWindow::CellSize() const { return (boardSide_ - 24.0f) / static_cast<float>(board_.Side()); }

// Gives a position relative to the board's middle. Rows count downwards while y goes up, hence the
// minus: with cells of 86 and a side of 6, cell 0,0 lies at -215, 215.
glm::vec2 Zemlo_EditorWindow::CellCentre(Cell c) const {
  const float cell = CellSize();
  const float left = -(cell * board_.Side()) * 0.5f;
  const float top = (cell * board_.Side()) * 0.5f;
  return {left + cell * (c.x + 0.5f), top - cell * (c.y + 0.5f)};
}

// The picture is centred on the car while the caller knows only its top left cell, so the centre
// moves by half the cells beyond the first. For a car of three across with cells of 86 that is 86
// to the right. Its size is given as if it lay across, as the turn comes afterwards; the 8 leaves
// a gap to the neighbours.
void Zemlo_EditorWindow::PlacePieceImage(eng::GameObject* go, const EditBoard::Piece& p, float cell,
                                         glm::vec2 topLeftCentre) {
  const float along = cell * static_cast<float>(p.size - 1) * 0.5f;
  const glm::vec2 centre = p.across ? topLeftCentre + glm::vec2{along, 0} : topLeftCentre + glm::vec2{0, -along};
  eng::RectTransform* rt = go->rectTransform();
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta({cell * p.size - 8.0f, cell - 8.0f});
  rt->SetLocalEulerAngles({0, 0, p.across ? 0.0f : -90.0f});
}

// Brings the widgets in line with the board, the selection, the proof and the language, and
// changes none of those. Whatever alters the state calls it afterwards, so no caller needs to know
// which widgets a change affects.
void Zemlo_EditorWindow::Refresh() {
  if (!block_) return;
  SetTextOf(title_.get(), Tr("关卡编辑器"));
  for (auto& [b, key] : labels_) SetLabel(b.get(), Tr(key));
  if (pad_)
    if (eng::GameObject* t = pad_->FindChild("title")) SetTextOf(t->GetComponent<eng::Text>(), Tr("输入代码"));
  if (list_)
    if (eng::GameObject* t = list_->FindChild("title")) SetTextOf(t->GetComponent<eng::Text>(), Tr("我的关卡"));
  const int side = board_.Side();
  for (int i = 0; i < 3; ++i) {
    // The side buttons go up from kMinSide one by one, so the index alone tells which one is the
    // present side.
    const bool on = LevelRules::kMinSide + i == side;
    const char* art = on ? "Sprite/ui/button_orange" : "Sprite/ui/button_blue";
    if (auto* img = sideButtons_[i]->gameObject()->GetComponent<eng::Image>())
      img->sprite = eng::Resources::Load<eng::Sprite>(art);
    if (eng::GameObject* label = sideButtons_[i]->gameObject()->FindChild("label"))
      if (auto* t = label->GetComponent<eng::Text>()) t->color = LabelColourOn(art);
  }
  // The cells of the side, the exit beside its row.
  const float cell = CellSize();
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    eng::GameObject* c = cells_[static_cast<std::size_t>(i)].get();
    // Uses kMaxSide and not the present side, since the cells were made in rows of that length; a
    // cell's place in the list means the same spot on a board of any side.
    const int x = i % LevelRules::kMaxSide, y = i / LevelRules::kMaxSide;
    const bool shown = x < side && y < side;
    c->SetActive(shown);
    if (shown) Place(c, CellCentre({x, y}), {cell - 6.0f, cell - 6.0f});
  }
  // The exit lies at the right end of its row, so it is placed half a cell and a small gap beyond
  // that row's last cell.
  const glm::vec2 exitAt = CellCentre({side - 1, board_.ExitRow()});
  Place(exitGo_.get(), {exitAt.x + cell * 0.5f + 8.0f, exitAt.y}, {12, cell - 10.0f});
  const auto& pieces = board_.Pieces();
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    eng::GameObject* go = pieces_[i].get();
    // The car being dragged is hidden here because the ghost shows it; otherwise it would appear
    // twice.
    const bool shown = i < pieces.size() && !(dragged_ && grabPiece_ == static_cast<int>(i));
    go->SetActive(shown);
    if (!shown) continue;
    const EditBoard::Piece& p = pieces[i];
    if (auto* img = go->GetComponent<eng::Image>()) {
      img->sprite = eng::Resources::Load<eng::Sprite>(PieceSprite(p, static_cast<int>(i)));
      img->color = static_cast<int>(i) == selected_ ? kSelected : kWhite;
    }
    PlacePieceImage(go, p, cell, CellCentre(p.cell));
  }
  // The main car's slot is spent while the board has one.
  if (auto* img = slots_[0].go->GetComponent<eng::Image>()) img->color = board_.HasMain() ? eng::Color{1, 1, 1, 0.3f} : kWhite;
  btn_undo->interactable = board_.CanUndo();
  btn_redo->interactable = board_.CanRedo();
  btn_turn->interactable = selected_ >= 0;
  // A verdict counts only with proven_: Changed resets both, and until the next answer the board
  // can be neither played nor searched for its hardest layout.
  const bool playable = proven_ && proof_.verdict == BoardProof::Verdict::Solvable;
  btn_play->interactable = playable;
  btn_hardest->interactable = playable && !hardRunning_;
  btn_copy->interactable = !proof_.code.empty() && proven_;
  btn_share->interactable = btn_copy->interactable;
  // A button that cannot be pressed now shows its label faded with it.
  for (KelButton* b : {btn_undo.get(), btn_redo.get(), btn_turn.get(), btn_play.get(), btn_hardest.get(),
                       btn_copy.get(), btn_share.get()})
    if (eng::GameObject* label = b ? b->gameObject()->FindChild("label") : nullptr)
      if (auto* t = label->GetComponent<eng::Text>()) t->color.a = b->interactable ? 1.0f : 0.45f;
  // The proof.
  std::string status;
  // Checked before the proof, because Changed asks for no proof without a main car and the text
  // would otherwise say that one is being worked out.
  if (!board_.HasMain()) {
    status = Tr("把红车放在出口那一行");
  } else if (!proven_) {
    status = Tr("正在计算…");
  } else {
    switch (proof_.verdict) {
      case BoardProof::Verdict::Solvable: status = Fill(Tr("可以解开：最少{0}步"), std::to_string(proof_.par)); break;
      case BoardProof::Verdict::Unsolvable: status = Tr("无解：红车到不了出口"); break;
      case BoardProof::Verdict::TooLarge: status = Tr("太大，无法证明"); break;
      case BoardProof::Verdict::Illegal: status = Tr("这个棋盘不合规则"); break;
      case BoardProof::Verdict::NoMainCar: status = Tr("把红车放在出口那一行"); break;
    }
  }
  SetTextOf(status_.get(), status);
  SetTextOf(notice_txt_.get(), notice_);
  SetTextOf(code_txt_.get(), proven_ ? proof_.code : std::string());
  FreshPad();
  FreshList();
}

// The one way an edit takes effect. It drops the selection if that car is gone, clears the last
// notice, forgets the proof and asks for another. Callers that want a notice to stay must set it
// after this call.
void Zemlo_EditorWindow::Changed() {
  // Undo and redo can leave fewer cars than before, and an index past the end must not reach
  // board_.Pieces().
  if (selected_ >= static_cast<int>(board_.Pieces().size())) selected_ = -1;
  notice_.clear();
  proven_ = false;
  proof_ = BoardProof{};
  if (board_.HasMain() && prover_) prover_->Request(board_.ToLevel());
  Refresh();
}

void Zemlo_EditorWindow::Update() {
  // The flag is set by the thread as its last act, so hardFound_ is complete once it reads true.
  // The join then returns quickly and leaves hardThread_ free for the next search.
  if (hardRunning_ && hardDone_.load()) {
    hardRunning_ = false;
    if (hardThread_.joinable()) hardThread_.join();

    // Only for the board it was asked for: an edit meanwhile makes the answer stale.
    if (proven_ && proof_.level.list == hardFrom_.list) OfferHardest(hardFound_, hardPar_);
    Refresh();
  }
  if (!prover_) return;
  // Asked once each frame without waiting; an empty answer means there is nothing to take yet.
  std::optional<BoardProof> answer = prover_->Poll();
  if (!answer) return;
  proof_ = std::move(*answer);
  proven_ = true;
  // A proven board is one of the player's levels from now on.
  if (proof_.verdict == BoardProof::Verdict::Solvable && !proof_.code.empty()) {
    MyLevels& mine = MyLevels::inst();
    // While a kept level is open its entry follows the edits, so changing it doesn't add a copy
    // for each step. A board with no entry is added once, and myIndex_ then ties later edits to
    // that entry.
    if (myIndex_ >= 0 && mine.Get(myIndex_))
      mine.Update(myIndex_, proof_.code, proof_.par);
    else if (mine.Find(proof_.code) < 0)
      myIndex_ = mine.Add(proof_.code, proof_.par);
    // A new board that passes through one of the kept levels leaves that level as it is: the board
    // becomes a level of its own once it differs from every kept one.
  }
  Refresh();
}

// Turns the board's refusal into a text for the player; None leaves the present notice as it is.
void Zemlo_EditorWindow::Notice(EditBoard::Refusal r) {
  if (r == EditBoard::Refusal::None) return;
  NoticeText(Tr(EditBoard::RefusalKey(r)));
}

void Zemlo_EditorWindow::NoticeText(const std::string& text) {
  notice_ = text;
  SetTextOf(notice_txt_.get(), notice_);
}

// Keeps the present side for the empty board. Without a myIndex_ the next solvable board is filed
// as a level of its own and doesn't overwrite the one edited before.
void Zemlo_EditorWindow::ShowNew() {
  board_ = EditBoard(board_.Side());
  myIndex_ = -1;
  selected_ = -1;
  Changed();
  if (!isShowing) ShowByTransform();
}

// The index says which kept level the proofs of this board will update; -1 ties it to none.
void Zemlo_EditorWindow::ShowLevel(const CarDataList& level, int myIndex) {
  board_ = EditBoard::FromLevel(level);
  myIndex_ = myIndex;
  selected_ = -1;
  Changed();
  if (!isShowing) ShowByTransform();
}

void Zemlo_EditorWindow::ShowMyLevels() {
  if (!isShowing) ShowByTransform();
  ShowList(true);
}

// The window's size may have changed while the screen was hidden, so it is laid out again on each
// showing.
void Zemlo_EditorWindow::DoShow() {
  Layout();
  // Asks only when no answer is at hand and none is under way, so a request Changed made just
  // before the screen opened isn't made twice.
  if (!proven_ && board_.HasMain() && prover_ && !prover_->Busy()) prover_->Request(board_.ToLevel());
}

void Zemlo_EditorWindow::DoScreenSizeChange() { Layout(); }

// Closes one layer at a time: first the pad, then the list, and the window itself only when
// neither is open.
void Zemlo_EditorWindow::DoPauseKey() {
  if (pad_ && pad_->activeSelf()) {
    ShowPad(false);
    return;
  }
  if (list_ && list_->activeSelf()) {
    ShowList(false);
    return;
  }
  HideByTransform({}, WindowTransformManager::TransformType::LeftToRight);
}

// Delete has two meanings: with the pad open it takes back a character, otherwise it removes the
// chosen car.
void Zemlo_EditorWindow::DoNavigationKey(eng::KeyInput key) {
  if (key == eng::KeyInput::Delete && selected_ >= 0 && !(pad_ && pad_->activeSelf())) RemoveSelected();
  if (key == eng::KeyInput::Delete && pad_ && pad_->activeSelf()) PadKey('\b');
  if (key == eng::KeyInput::Confirm && pad_ && pad_->activeSelf()) PadOk();
}

// The board may refuse the side; then it stays as it was, and so do the selection and the proof.
void Zemlo_EditorWindow::SetSide(int side) {
  const EditBoard::Refusal r = board_.SetSide(side);
  if (r != EditBoard::Refusal::None) {
    Notice(r);
    return;
  }
  selected_ = -1;
  Changed();
}

// The board decides whether the turn is possible. The car keeps its index, so the selection stays
// on it and a further tap turns it again.
void Zemlo_EditorWindow::TurnSelected() {
  if (selected_ < 0) return;
  if (const EditBoard::Refusal r = board_.Turn(selected_); r != EditBoard::Refusal::None) {
    Notice(r);
    return;
  }
  Changed();
}

void Zemlo_EditorWindow::RemoveSelected() {
  if (selected_ < 0) return;
  if (board_.Remove(selected_) == EditBoard::Refusal::None) {
    // Cleared before Changed redraws, as the index no longer stands for the removed car.
    selected_ = -1;
    Changed();
  }
}

// Gives the point in the block's own units, so the window's scale is already taken out and the
// constants of Layout apply. When it returns false, local must not be used.
bool Zemlo_EditorWindow::ToLocal(glm::vec2 screen, glm::vec2& local) const {
  return block_ && eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(block_->rectTransform(), screen,
                                                                                  nullptr, local);
}

// The reverse of CellCentre, for a point in the block: it subtracts the board's centre and counts
// rows from the top. With cells of 86 and a side of 6, a point at -200, 200 from the centre gives
// 58 / 86 in both directions, so cell 0,0.
bool Zemlo_EditorWindow::CellAt(glm::vec2 local, Cell& cell) const {
  const float size = CellSize();
  const float half = size * board_.Side() * 0.5f;
  const glm::vec2 p = local - boardCentre_;
  const float fx = (p.x + half) / size, fy = (half - p.y) / size;
  // Points left of or above the board are turned away here, those beyond the far edges by the last
  // test. The rim of the panel therefore counts as outside.
  if (fx < 0 || fy < 0) return false;
  cell = {static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy))};
  return cell.x < board_.Side() && cell.y < board_.Side();
}

bool Zemlo_EditorWindow::InTray(glm::vec2 local) const {
  const glm::vec2 size = trayGo_->rectTransform()->sizeDelta();
  return std::abs(local.x - trayCentre_.x) <= size.x * 0.5f && std::abs(local.y - trayCentre_.y) <= size.y * 0.5f;
}

// Notes what was grabbed and changes nothing yet, since only the next event tells a tap from a
// drag. All marks of the last gesture are reset first, so one that was broken off cannot carry
// over.
void Zemlo_EditorWindow::PointerDown(glm::vec2 screen) {
  pressed_ = false;
  dragged_ = false;
  grabPiece_ = grabSlot_ = -1;
  glm::vec2 local;
  if (!ToLocal(screen, local)) return;
  pressed_ = true;
  pressAt_ = local;
  Cell c;
  if (CellAt(local, c)) {
    grabPiece_ = board_.At(c);
    if (grabPiece_ >= 0) {
      const Cell tl = board_.Pieces()[static_cast<std::size_t>(grabPiece_)].cell;
      // Which of the car's cells the finger holds. A car of three across, grabbed by its last
      // cell, gets 2,0; PointerUp subtracts it, so the car lands where it is seen and doesn't jump
      // to the finger by its first cell.
      grabOffset_ = {c.x - tl.x, c.y - tl.y};
    }
    return;
  }
  if (InTray(local)) {
    const glm::vec2 size = trayGo_->rectTransform()->sizeDelta();
    const int slot = static_cast<int>(std::floor((local.x - (trayCentre_.x - size.x * 0.5f)) / traySpacing_));
    // The last part of the tray is the bin, which gives the slot number 5 and so grabs nothing.
    if (slot >= 0 && slot < kTraySlots) {
      grabSlot_ = slot;
      grabOffset_ = {0, 0};
    }
  }
}

// A drag that began on an empty cell or outside the board and the tray moves nothing.
void Zemlo_EditorWindow::PointerDrag(glm::vec2 screen) {
  if (!pressed_ || (grabPiece_ < 0 && grabSlot_ < 0)) return;
  glm::vec2 local;
  if (!ToLocal(screen, local)) return;
  if (!dragged_) {
    dragged_ = true;
    // The car is chosen by the drag as well, and the redraw after it hides the real one, which
    // happens once at the start of the drag.
    if (grabPiece_ >= 0) selected_ = grabPiece_;
    Refresh();
  }
  const EditBoard::Piece p =
      grabPiece_ >= 0 ? board_.Pieces()[static_cast<std::size_t>(grabPiece_)] : slots_[static_cast<std::size_t>(grabSlot_)].piece;
  // The ghost follows the finger, the grabbed cell under it.
  const float cell = CellSize();
  const glm::vec2 grabbedCentre = local;
  // Steps back from the finger to the centre of the car's first cell. The y part has the opposite
  // sign because rows go down while y goes up.
  const glm::vec2 topLeftCentre = grabbedCentre - glm::vec2{grabOffset_.x * cell, -grabOffset_.y * cell};
  ghost_->SetActive(true);
  // A car from the tray borrows the index it would get at the end of the list, so the ghost
  // already has the look of the placed car.
  if (auto* img = ghost_->GetComponent<eng::Image>())
    img->sprite = eng::Resources::Load<eng::Sprite>(PieceSprite(p, grabPiece_ >= 0 ? grabPiece_ : static_cast<int>(board_.Pieces().size())));
  PlacePieceImage(ghost_.get(), p, cell, topLeftCentre);
}

// Ends the gesture one of four ways: a tap, a drop on the board, a drop of a car on the tray, or a
// drop elsewhere that leaves the board unchanged.
void Zemlo_EditorWindow::PointerUp(glm::vec2 screen) {
  if (!pressed_) return;
  // With the mark gone, a second release for the same gesture returns at the top.
  pressed_ = false;
  ghost_->SetActive(false);
  glm::vec2 local;
  const bool onScreen = ToLocal(screen, local);
  if (!dragged_) {
    // A tap: a car is chosen, a tap on the chosen car turns it; a tap elsewhere lets go.
    if (grabPiece_ >= 0) {
      if (grabPiece_ == selected_)
        TurnSelected();
      else {
        selected_ = grabPiece_;
        Refresh();
      }
    } else if (selected_ >= 0) {
      selected_ = -1;
      Refresh();
    }
    grabPiece_ = grabSlot_ = -1;
    return;
  }
  dragged_ = false;
  const int piece = grabPiece_, slot = grabSlot_;
  // The grabbed indexes are copied and cleared before the board changes, so that the redraws below
  // don't see a drag still going on.
  grabPiece_ = grabSlot_ = -1;
  Cell c;
  if (onScreen && CellAt(local, c)) {
    // May lie outside the board when a long car is dropped near the edge; Move and Place answer
    // with a refusal then or when the place is not allowed.
    const Cell topLeft{c.x - grabOffset_.x, c.y - grabOffset_.y};
    EditBoard::Refusal r;
    if (piece >= 0) {
      r = board_.Move(piece, topLeft);
      if (r == EditBoard::Refusal::None) selected_ = piece;
    } else {
      EditBoard::Piece p = slots_[static_cast<std::size_t>(slot)].piece;
      p.cell = topLeft;
      r = board_.Place(p);
      // A placed car goes to the end of the list, so the last index is the new car.
      if (r == EditBoard::Refusal::None) selected_ = static_cast<int>(board_.Pieces().size()) - 1;
    }
    if (r != EditBoard::Refusal::None) {
      Refresh();
      // The refusal leaves the board alone, so its proof stays valid: Changed isn't called, and
      // the redraw only brings the hidden car back.
      Notice(r);
      return;
    }
    Changed();
    return;
  }
  // Only a car from the board is removed. One taken from the tray and dropped back there was not
  // on the board, so it falls through to the redraw.
  if (piece >= 0 && onScreen && InTray(local)) {
    board_.Remove(piece);
    selected_ = -1;
    Changed();
    return;
  }
  Refresh();
  if (piece >= 0) Notice(EditBoard::Refusal::Outside);
}

void Zemlo_EditorWindow::Play() {
  if (!proven_ || proof_.verdict != BoardProof::Verdict::Solvable) return;
  Zemlo_GameWindow* game = Zemlo_GameWindow::inst();
  if (!game) return;
  // Copied into the win callback by value, because myIndex_ can stand for another level by the
  // time the puzzle is solved.
  const int index = myIndex_;
  std::string title = Tr("我的关卡");
  if (const MyLevel* l = MyLevels::inst().Get(index))
    title = l->name.empty() ? Fill(Tr("我的关卡{0}"), std::to_string(l->number)) : Tr(l->name);
  // Plays the level that was proven, which is the present board, as any edit would have cleared
  // proven_.
  game->ShowBoard(proof_.level, title, [index](int moves, int stars) { MyLevels::inst().RecordWin(index, moves, stars); });
}

// Looks for the hardest layout of the same cars. The board and its par are noted first: Update
// compares the board to see whether the answer is still wanted, and the offer shows the par beside
// the new one.
void Zemlo_EditorWindow::AskHardest() {
  if (!proven_ || proof_.verdict != BoardProof::Verdict::Solvable || hardRunning_) return;
  hardFrom_ = proof_.level;
  hardPar_ = proof_.par;
  // A build without threads does the search on the spot, and the offer comes before this call
  // returns.
  if constexpr (!eng::kThreads) {
    OfferHardest(HardestBoard::Find(hardFrom_), hardPar_);
    return;
  }
  // Assigning to a std::thread that is still joinable would end the program, so any earlier one is
  // joined first.
  if (hardThread_.joinable()) hardThread_.join();
  hardDone_ = false;
  hardRunning_ = true;
  NoticeText(Tr("正在计算…"));
  // The thread gets its own copy of the level. It writes hardFound_ first and the flag second, and
  // the window reads them in the opposite order; swapping the two would let Update read a result
  // still being written.
  hardThread_ = std::thread([this, level = hardFrom_] {
    hardFound_ = HardestBoard::Find(level);
    hardDone_ = true;
  });
  // In this mode the search has ended before the call returns, yet the answer still comes through
  // Update, as hardDone_ is set and hardRunning_ stays true.
  if (ProofWorker::WaitsForAnswers()) hardThread_.join();
}

// Takes down the notice that the search is running, then tells the outcome. A harder layout is
// only offered; the board changes when the player agrees.
void Zemlo_EditorWindow::OfferHardest(const HardestBoard& found, int parThen) {
  NoticeText("");
  if (found.outcome == HardestBoard::Outcome::Already) {
    NoticeText(Tr("这已经是最难的摆法了"));
    return;
  }
  if (found.outcome == HardestBoard::Outcome::TooLarge) {
    NoticeText(Tr("太大，无法证明"));
    return;
  }
  if (found.outcome != HardestBoard::Outcome::Found) return;
  eng::Ref<Zemlo_EditorWindow> self(this);
  const CarDataList level = found.level;
  const std::string body = Fill(Tr("同样的车最难可以摆成{0}步（现在{1}步）。要换成它吗？"), std::to_string(found.moves),
                                std::to_string(parThen));
  MessageBoxManager::inst().ShowMessageBox(
      Tr("最难"), body,
      [self, level] {
        if (!self) return;
        self->board_.Replace(EditBoard::FromLevel(level));
        self->selected_ = -1;
        // The replaced board is treated like any other edit, so it gets a proof of its own and the
        // figure from the search isn't carried over.
        self->Changed();
      },
      [] {}, Tr("替换"), Tr("取消"));
}

void Zemlo_EditorWindow::Copy() {
  if (proof_.code.empty() || !proven_) return;
  // The device reports whether the copy worked, and the tip tells the player which it was.
  const bool copied = eng::Device().SetClipboardText(proof_.code);
  MessageBoxManager::inst().ShowMessageTip(Tr(copied ? "复制成功" : "复制失败"), 1);
}

void Zemlo_EditorWindow::Share() {
  if (proof_.code.empty() || !proven_) return;
  eng::Device().Share(Fill(Tr("来试试我做的关卡：{0}"), proof_.code), "");
}

// ---- the code pad ----

std::string Zemlo_EditorWindow::CodeProblemText(int problem) {
  switch (static_cast<ShareCodeRead::Problem>(problem)) {
    case ShareCodeRead::Problem::None: return {};
    case ShareCodeRead::Problem::Length: return Tr("代码长度不对");
    case ShareCodeRead::Problem::Character: return Tr("代码里有不用的字符");
    case ShareCodeRead::Problem::Check: return Tr("校验不对，请检查每个字符");
    case ShareCodeRead::Problem::Version: return Tr("这个代码来自更新的版本");
    case ShareCodeRead::Problem::Board: return Tr("代码里的棋盘不合规则");
  }
  return {};
}

// Reads a code and makes it the present board, already proven. A code that cannot be read returns
// false before anything changed, with the cause in reason if the caller passed one.
bool Zemlo_EditorWindow::OpenCode(const std::string& code, bool play, std::string* reason) {
  const ShareCodeRead read = LevelShareCode::Decode(code);
  if (!read.level) {
    if (reason) *reason = CodeProblemText(static_cast<int>(read.problem));
    return false;
  }
  // Proven in place: a received board is small, and play needs its par at once.
  const BoardProof proof = BoardProof::Prove(*read.level);
  // A level already kept is reused, so opening the same code twice adds no second entry. An
  // unsolvable board is opened for editing but not kept.
  int index = MyLevels::inst().Find(proof.code);
  if (index < 0 && proof.verdict == BoardProof::Verdict::Solvable) index = MyLevels::inst().Add(proof.code, proof.par);
  board_ = EditBoard::FromLevel(*read.level);
  myIndex_ = index;
  selected_ = -1;
  notice_.clear();
  proof_ = proof;
  // Set before Show, so that DoShow finds a proof at hand and asks for none itself.
  proven_ = true;
  if (prover_) prover_->Request(board_.ToLevel());  // a request newer than any in flight
  if (!isShowing) Show();
  Refresh();
  if (play) Play();
  return true;
}

// Switches the block's direct children, leaving out the two panels and the ghost, which have their
// own times to show. Cars and cells follow the board they belong to.
void Zemlo_EditorWindow::ShowMain(bool show) {
  // A panel on show stands alone: the editor under it is put away until it closes.
  if (!block_) return;
  for (const auto& child : block_->children()) {
    eng::GameObject* go = child.get();
    if (go && go != pad_.get() && go != list_.get() && go != ghost_.get()) go->SetActive(show);
  }
}

void Zemlo_EditorWindow::OpenStartCode() {
  if (startCode_.empty()) return;
  const std::string code = std::move(startCode_);
  // A moved-from string may hold anything, so it is cleared explicitly; that way the start code
  // opens once and a later call returns at the top.
  startCode_.clear();
  Zemlo_EditorWindow* editor = inst();
  if (!editor) return;
  std::string reason;
  if (!editor->OpenCode(code, true, &reason)) MessageBoxManager::inst().ShowMessageTip(reason, 3);
}

// Opening begins with an empty text and no notice; closing leaves both, as the next opening clears
// them.
void Zemlo_EditorWindow::ShowPad(bool show) {
  if (!pad_) return;
  pad_->SetActive(show);
  ShowMain(!show);
  if (show) {
    padText_.clear();
    padNotice_.clear();
  }
  FreshPad();
}

void Zemlo_EditorWindow::PadKey(char c) {
  if (c == '\b') {
    if (!padText_.empty()) padText_.pop_back();
  } else if (static_cast<int>(padText_.size()) < LevelShareCode::kMaxAnyVersion) {
    padText_ += c;
  }
  // The notice was about the text before this key, so it goes with the first change.
  padNotice_.clear();
  FreshPad();
}

void Zemlo_EditorWindow::PadOk() {
  std::string reason;
  // The pad closes only for a code that opened. Otherwise the typed text stays, so the player can
  // correct it.
  if (OpenCode(padText_, false, &reason)) {
    ShowPad(false);
    return;
  }
  padNotice_ = reason;
  FreshPad();
}

void Zemlo_EditorWindow::FreshPad() {
  SetTextOf(padText_txt_.get(), padText_.empty() ? std::string("_") : padText_);
  SetTextOf(padNotice_txt_.get(), padNotice_);
}

// ---- the player's levels ----

void Zemlo_EditorWindow::ShowList(bool show) {
  if (!list_) return;
  // Switched on before FreshList, which does nothing while the list is hidden.
  list_->SetActive(show);
  ShowMain(!show);
  FreshList();
}

void Zemlo_EditorWindow::FreshList() {
  if (!list_ || !list_->activeSelf()) return;
  const MyLevels& mine = MyLevels::inst();
  // Rounds up: 11 levels take (11 + 4) / 5 = 3 pages. An empty list still counts one page, so the
  // page text reads 1/1.
  const int pages = std::max(1, (mine.Count() + kListRows - 1) / kListRows);
  // Deleting the last level of the last page would leave the page past the end; this brings it
  // back to the last one there is.
  listPage_ = std::clamp(listPage_, 0, pages - 1);
  SetTextOf(listEmpty_.get(), mine.Count() == 0 ? Tr("还没有关卡，做一个吧！") : std::string());
  SetTextOf(listPageTxt_.get(), std::to_string(listPage_ + 1) + "/" + std::to_string(pages));
  for (int r = 0; r < kListRows; ++r) {
    Row& row = rows_[static_cast<std::size_t>(r)];
    // Rows past the last level get null and are hidden, which is how a page that isn't full looks
    // right.
    const MyLevel* l = mine.Get(listPage_ * kListRows + r);
    row.go->SetActive(l != nullptr);
    if (!l) continue;
    SetTextOf(row.name.get(), l->name.empty() ? Fill(Tr("我的关卡{0}"), std::to_string(l->number)) : Tr(l->name));
    // A negative par means the level has no proof, and a best of 0 that no win was recorded, so
    // that part is left out.
    std::string info = l->par >= 0 ? Fill(Tr("最少{0}步"), std::to_string(l->par)) : Tr("未证明");
    if (l->best > 0) info += "  " + Fill(Tr("最佳{0}"), std::to_string(l->best));
    info += "  " + Stars(l->stars);
    SetTextOf(row.info.get(), info);
  }
}

void Zemlo_EditorWindow::ListAction(int row, int action) {
  const int index = listPage_ * kListRows + row;
  const MyLevel* l = MyLevels::inst().Get(index);
  if (!l) return;
  if (action == 3) {
    eng::Ref<Zemlo_EditorWindow> self(this);
    const std::string name = l->name.empty() ? Fill(Tr("我的关卡{0}"), std::to_string(l->number)) : Tr(l->name);
    // Name and code are copied, because the level behind the pointer may be gone or moved when the
    // player answers.
    const std::string code = l->code;
    MessageBoxManager::inst().ShowMessageBox(
        Tr("删除"), Fill(Tr("删除“{0}”吗？"), name),
        [self, index, code] {
          // The row asked about, unless the list changed meanwhile.
          const MyLevel* still = MyLevels::inst().Get(index);
          const int at = still && still->code == code ? index : MyLevels::inst().Find(code);
          if (at < 0) return;
          MyLevels::inst().Delete(at);
          if (!self) return;
          // The levels after the deleted one move up by one, so the index of the open board
          // follows them. If its own entry was deleted it is tied to none, and its next proof can
          // file it again.
          if (self->myIndex_ == at) self->myIndex_ = -1;
          else if (self->myIndex_ > at) --self->myIndex_;
          self->FreshList();
        },
        [] {}, Tr("删除"), Tr("取消"));
    return;
  }
  if (action == 2) {
    MyLevels::inst().Rename(index);
    FreshList();
    return;
  }
  // Play and edit share the way from here: the kept code is decoded and proven on the spot, so
  // that playing can start at once. A code that cannot be read leaves the present board alone.
  const ShareCodeRead read = LevelShareCode::Decode(l->code);
  if (!read.level) {
    NoticeText(CodeProblemText(static_cast<int>(read.problem)));
    return;
  }
  ShowList(false);
  const BoardProof proof = BoardProof::Prove(*read.level);
  board_ = EditBoard::FromLevel(*read.level);
  // Ties the board to its entry, so later edits update that level and don't add another.
  myIndex_ = index;
  selected_ = -1;
  notice_.clear();
  proof_ = proof;
  proven_ = true;
  if (prover_) prover_->Request(board_.ToLevel());
  Refresh();
  // Play tests the verdict itself, so a level that is not solvable just stays open in the editor.
  if (action == 0) Play();
}
