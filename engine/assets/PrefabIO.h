#pragma once
// The prefab format (JSON) and the state dump of an object tree.
//   { "name": "root", "layer": "UI", "active": true,
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//               "anchoredPosition": [0,0], "sizeDelta": [0,0] },      // or "transform": {...}
//     "components": [ { "type": "Image", "color": "#FF8800FF", "sprite": "ui/panel",
//                       "target": { "ref": "child/grandchild", "component": "Text" } } ],
//     "children": [ ... , { "prefab": "car/car_2_1", "name": "car" } ] }
// Transform fields: localPosition, localRotation (a quaternion [x,y,z,w] or "euler": [x,y,z] degrees),
// localScale. References name a path from the prefab root ("" is the root itself); a component
// reference takes the first component of its type there, or the "index"-th (from 0). A child entry
// with "prefab" nests a copy of that prefab; its own keys (name, active, rect/transform) override.
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;

// Builds a template tree from JSON text. On any problem, returns null after one error line
// "prefab <file>: <problem>".
std::unique_ptr<GameObject> ParsePrefab(const std::string& text, const std::string& file);

// Serialized state of a tree: names, layers, active flags, transforms and every component's fields.
// References are written as paths from the dumped root (or "<outside>:<name>").
nlohmann::json DumpObjectTree(const GameObject* root);
// Writes what DumpObjectTree(root).dump(2) gives, as if nested `depth` levels deep in a larger
// dump(2), one node at a time: the tree of a large scene is never held whole.
void WriteObjectTree(std::ostream& out, const GameObject* root, int depth);
// Writes value.dump(2) as if nested `depth` levels deep in a larger dump(2).
void WriteIndented(std::ostream& out, const nlohmann::json& value, int depth);
std::string DumpObjectTreeText(const GameObject* root, int indent = 2);

}  // namespace eng
