#pragma once
// The UI as a player sees it, for the state dump's "ui" list: every graphic drawn under an active
// root canvas (active, enabled, not faded out by its colour or a group, not wholly hidden by a mask),
// back to front, with
//   "path"  the object's names from its root, joined by '/' (a name shared with earlier active
//           siblings gets "[N]": the third shown "item" is "item[2]")
//   "kind"  "button" (a graphic on a Selectable), "text" or "image"
//   "rect"  [x, y, w, h] in screen pixels from the top-left, as in a screenshot; for a text, the
//           bounds of the lines it draws
// and for a text "text", "cut" (lines dropped or overrunning its rect) and "missingGlyph". A graphic
// partly outside its mask also has "clipped": true.
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

namespace eng {

nlohmann::json DumpUi();
// The screen centre (pixels, origin bottom-left) of the active object at a path of that form under
// an active root canvas; none when there is no such object or it is hidden.
std::optional<glm::vec2> UiObjectCentre(const std::string& path);

}  // namespace eng
