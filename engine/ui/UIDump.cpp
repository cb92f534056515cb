/*
 * Walks the object trees under the root canvases to list what they show as JSON, and turns a path
 * of that form back into a point on screen. Walker carries the matrix, path and UIWalkView down a
 * tree and appends to one array shared by the canvases. Both directions name children through
 * PathName, so paths that were listed can be looked up again. Both update the canvases before they
 * read a rect.
 */
#include "engine/ui/UIDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {

int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

float Round2(float v) { return std::round(v * 100.f) / 100.f; }

// A child's name in a path: its name, with "[N]" when N earlier active siblings have the same name.
std::string PathName(const GameObject* parent, std::size_t index) {
  const auto& kids = parent->children();
  const std::string& name = kids[index]->name();
  // Inactive and destroyed siblings are not counted, so a name can change when an earlier sibling
  // is switched off: children "item", "icon", "item" end with "item[1]", but with the first one
  // inactive the last is plain "item".
  int same = 0;
  for (std::size_t i = 0; i < index; ++i)
    if (!kids[i]->destroyed() && kids[i]->activeSelf() && kids[i]->name() == name) ++same;
  return same == 0 ? name : name + "[" + std::to_string(same) + "]";
}

struct Walker {
  float screenH;
  float scale;
  nlohmann::json& out;

  // view comes by value: what EnterUINode makes of it for this node is handed on to the children
  // without touching the siblings. Children are walked after the node's own graphics, which gives
  // the back-to-front order.
  void Walk(GameObject* go, const glm::mat4& parentToScreen, bool isRoot, const std::string& path, UIWalkView view) {
    if (go->destroyed() || !go->activeInHierarchy()) return;
    const glm::mat4 m = isRoot ? parentToScreen : parentToScreen * go->transform()->localMatrix();
    if (!EnterUINode(*go, m, view)) return;
    const float alpha = view.alpha;
    const bool hasClip = view.hasClip;
    const Rect clip = view.clip;
    RectTransform* rt = go->rectTransform();
    if (rt != nullptr) {
      const bool button = go->GetComponent<Selectable>() != nullptr;
      for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->enabled() || g->color.a * g->tint().a * alpha <= 0.f) continue;
        nlohmann::json e = nlohmann::json::object();
        Rect local = rt->rect();
        auto* text = dynamic_cast<Text*>(g);
        if (text != nullptr) {
          const Text::Shown shown = text->ShownLayout(scale);
          if (shown.bounds.width <= 0 || shown.bounds.height <= 0) continue;  // draws nothing
          local = shown.bounds;
          e["text"] = text->text;
          e["cut"] = shown.cutOff;
          e["missingGlyph"] = shown.missingGlyph;
          // The colour it is drawn in (groups' alpha included) and its size in screen pixels, for
          // the contrast check against what lies behind it.
          const Color c = g->color * g->tint();
          char hex[16];
          std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha));
          e["color"] = hex;
          e["fontPixels"] = Round2(static_cast<float>(text->fontSize) * scale);
        }
        Rect b = UIScreenBounds(m, local);
        if (b.width <= 0 && b.height <= 0) continue;
        if (hasClip) {
          const Rect in = UIIntersect(b, clip);
          if (in.width <= 0 || in.height <= 0) continue;  // wholly masked
          // Half a pixel of slack keeps rounding from counting as clipping: of a width of 100,
          // 99.7 left inside is not marked, 99.4 is.
          if (in.width < b.width - 0.5f || in.height < b.height - 0.5f) e["clipped"] = true;
        }
        e["path"] = path;
        e["kind"] = text != nullptr ? "text" : button ? "button" : "image";
        // Screen y grows upwards and the list counts from the top, so the top edge is flipped: on
        // a screen 1080 high, y 100 and height 50 give 1080 - 150 = 930. The box is the one before
        // clipping.
        e["rect"] = {Round2(b.x), Round2(screenH - b.yMax()), Round2(b.width), Round2(b.height)};
        out.push_back(std::move(e));
      }
    }
    for (std::size_t i = 0; i < go->children().size(); ++i)
      Walk(go->children()[i].get(), m, false, path + "/" + PathName(go, i), view);
  }
};

}  // namespace

nlohmann::json DumpUi() {
  nlohmann::json list = nlohmann::json::array();
  Canvas::ForceUpdateCanvases();
  const float screenH = Canvas::ScreenSize().y;
  for (Canvas* canvas : Canvas::RootCanvases()) {
    Walker w{screenH, canvas->scaleFactor(), list};
    w.Walk(canvas->gameObject(), canvas->canvasToScreen(), true, canvas->gameObject()->name(), UIWalkView{});
  }
  return list;
}

std::optional<glm::vec2> UiObjectCentre(const std::string& path) {
  Canvas::ForceUpdateCanvases();
  for (Canvas* canvas : Canvas::RootCanvases()) {
    GameObject* go = canvas->gameObject();
    glm::mat4 m = canvas->canvasToScreen();
    std::size_t at = 0;
    bool first = true;
    // The last name has no slash after it, so slash becomes path.size() and at ends one past it,
    // which stops the loop: for "Main/item[1]" (12 characters) at goes 0, 5, 13.
    while (go != nullptr && at <= path.size()) {
      const std::size_t slash = std::min(path.find('/', at), path.size());
      const std::string name = path.substr(at, slash - at);
      if (first) {
        if (go->name() != name) go = nullptr;
        first = false;
      } else {
        GameObject* found = nullptr;
        for (std::size_t i = 0; i < go->children().size() && found == nullptr; ++i)
          if (!go->children()[i]->destroyed() && go->children()[i]->activeSelf() && PathName(go, i) == name)
            found = go->children()[i].get();
        go = found;
        if (go != nullptr) m = m * go->transform()->localMatrix();
      }
      at = slash + 1;
    }
    // The search tested activeSelf on the children alone; this takes in the root and what lies
    // above it. A canvas that fails passes the search on to the next.
    if (go == nullptr || !go->activeInHierarchy()) continue;
    RectTransform* rt = go->rectTransform();
    if (rt == nullptr) continue;
    const Rect b = UIScreenBounds(m, rt->rect());
    return b.center();
  }
  return std::nullopt;
}

}  // namespace eng
