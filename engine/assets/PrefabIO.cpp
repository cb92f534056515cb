/*
 * Turns prefab JSON into a detached object tree and writes object trees back as JSON. Reading
 * takes two passes: Builder creates objects and components while Reader fills their fields and
 * queues object references, then ResolveRefs points those at the finished tree. A problem on the
 * way is thrown as ParseError and ends in ParsePrefab as one log line and a null result. Writing
 * visits the same component fields, either into one JSON value or straight to a stream a node at a
 * time.
 */
#include "engine/assets/PrefabIO.h"

#include <cmath>
#include <ostream>
#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace eng {

using nlohmann::json;

namespace {

// A reference read before its target may exist. It holds the field's raw address, so the
// component, and any list holding the field, must not move or be resized before ResolveRefs runs.
struct PendingRef {
  void* field;
  const FieldMeta* meta;
  std::string path;
  std::string component;
  std::string where;
  int index = 0;  // which of several components of that type
};

// Carries the message from any depth of the build to ParsePrefab, which adds the file name.
struct ParseError {
  std::string message;
};

// How deep objects may nest, counted across nested prefabs (so a prefab that nests itself stops
// here too). Building, copying and destroying a tree recurse once per level; real screens nest a
// few dozen levels at most.
constexpr int kMaxDepth = 200;
// Kept outside Builder because a nested prefab parsed on this thread has a Builder of its own, yet
// must continue the same count.
thread_local int tDepth = 0;

struct DepthGuard {
  explicit DepthGuard(const std::string& where) {
    if (++tDepth > kMaxDepth) {
      // A constructor that throws gets no destructor call, so the count is taken back here. Level
      // 200 passes and level 201 throws.
      --tDepth;
      throw ParseError{where + ": objects nest deeper than " + std::to_string(kMaxDepth) + " levels"};
    }
  }
  ~DepthGuard() { --tDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

const char* KindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Enum: return "an integer (enum)";
    case FieldKind::Vec2: return "an array of 2 numbers";
    case FieldKind::Vec3: return "an array of 3 numbers";
    case FieldKind::Vec4: return "an array of 4 numbers";
    case FieldKind::Quat: return "an array of 4 numbers [x, y, z, w]";
    case FieldKind::Color: return "a colour \"#RRGGBB[AA]\" or [r, g, b, a]";
    case FieldKind::ObjectRef: return "a reference {\"ref\": path}";
    case FieldKind::Asset: return "an asset path";
    case FieldKind::List: return "an array";
  }
  return "a value";
}

// Needs exactly n numbers, whole or fractional. On failure the first elements of out may already
// be written, so callers throw instead of using them.
bool Floats(const json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

const char* AssetKindName(AssetKind k) {
  switch (k) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Texture: return "texture";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::Font: return "font";
    case AssetKind::Text: return "text";
    case AssetKind::Prefab: return "prefab";
  }
  return "asset";
}

class Reader {
 public:
  std::vector<PendingRef> refs;

  void Read(const json& j, void* field, const FieldMeta& m, const std::string& where) {
    // Throws and so never returns, which is why the cases below can read the value straight after
    // their check.
    auto bad = [&] { throw ParseError{where + " must be " + KindName(m.kind)}; };
    switch (m.kind) {
      case FieldKind::Bool:
        if (!j.is_boolean()) bad();
        *static_cast<bool*>(field) = j.get<bool>();
        break;
      case FieldKind::Int:
        // A whole number written as 3.0 is a float to the JSON library and is refused here.
        if (!j.is_number_integer()) bad();
        *static_cast<int*>(field) = j.get<int>();
        break;
      case FieldKind::Float:
        if (!j.is_number()) bad();
        *static_cast<float*>(field) = j.get<float>();
        break;
      case FieldKind::String:
        if (!j.is_string()) bad();
        *static_cast<std::string*>(field) = j.get<std::string>();
        break;
      case FieldKind::Enum:
        if (!j.is_number_integer()) bad();
        m.setEnum(field, j.get<int>());
        break;
      case FieldKind::Vec2:
        if (!Floats(j, &static_cast<glm::vec2*>(field)->x, 2)) bad();
        break;
      case FieldKind::Vec3:
        if (!Floats(j, &static_cast<glm::vec3*>(field)->x, 3)) bad();
        break;
      case FieldKind::Vec4:
        if (!Floats(j, &static_cast<glm::vec4*>(field)->x, 4)) bad();
        break;
      case FieldKind::Quat: {
        // The file order is x, y, z, w, while glm's constructor takes w first.
        float q[4];
        if (!Floats(j, q, 4)) bad();
        *static_cast<glm::quat*>(field) = glm::quat(q[3], q[0], q[1], q[2]);
        break;
      }
      case FieldKind::Color: {
        auto* c = static_cast<Color*>(field);
        if (j.is_string()) {
          if (!Color::FromHex(j.get<std::string>(), *c)) bad();
        } else if (!Floats(j, &c->r, 4)) {
          bad();
        }
        break;
      }
      case FieldKind::ObjectRef: {
        if (j.is_null()) {
          // An explicit null clears the reference. A key left out never gets here, so the field
          // keeps what it had.
          static_cast<RefBase*>(field)->Reset();
          break;
        }
        // The order matters: indexing a const JSON object by an absent key is undefined, so
        // contains is asked first.
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) bad();
        PendingRef r{field, &m, j["ref"].get<std::string>(), "", where};
        if (j.contains("component")) {
          if (!j["component"].is_string()) bad();
          r.component = j["component"].get<std::string>();
        }
        if (j.contains("index")) {
          // An index only means something beside a component type, so one without the other is an
          // error, as is a negative one.
          if (!j["index"].is_number_integer() || j["index"].get<int>() < 0 || r.component.empty()) bad();
          r.index = j["index"].get<int>();
        }
        refs.push_back(std::move(r));
        break;
      }
      case FieldKind::Asset: {
        if (j.is_null()) {
          m.setAsset(field, nullptr);
          break;
        }
        if (!j.is_string()) bad();
        const std::string path = j.get<std::string>();
        auto asset = Resources::LoadKind(m.assetKind, path);
        // A missing asset fails the whole prefab instead of leaving the field empty.
        if (!asset) throw ParseError{where + ": no " + std::string(AssetKindName(m.assetKind)) + " \"" + path + "\""};
        m.setAsset(field, asset);
        break;
      }
      case FieldKind::List: {
        if (!j.is_array()) bad();
        // Resized before any element is read, because a reference inside the list queues its
        // element's address. The list takes the length of the JSON array, so an override replaces
        // the length as well.
        m.resize(field, j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(j[i], m.at(field, i), *m.element, where + "[" + std::to_string(i) + "]");
        break;
      }
    }
  }
};

// Applies one component's JSON object to its fields.
class ApplyVisitor : public FieldVisitor {
 public:
  ApplyVisitor(const json& j, Reader& r, std::string where) : j_(j), r_(r), where_(std::move(where)) {}
  void Visit(const char* name, void* field, const FieldMeta& meta) override {
    // The key "type" already names the component in the same JSON object, so a field of that name
    // would read the wrong value.
    if (std::string_view(name) == "type") throw ParseError{where_ + ": a field may not be called \"type\""};
    auto it = j_.find(name);
    if (it == j_.end()) return;
    // Remembered so that CheckUnknown can tell keys that matched a field from misspelt ones.
    seen_.push_back(name);
    r_.Read(*it, field, meta, where_ + "." + name);
  }
  // Call it after Fields has run, since until then no key counts as seen. The allowed names are
  // keys the caller handles itself.
  void CheckUnknown(std::initializer_list<const char*> allowed) const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool ok = false;
      for (const auto& s : seen_) ok |= s == it.key();
      for (const char* a : allowed) ok |= it.key() == a;
      if (!ok) throw ParseError{where_ + ": unknown field \"" + it.key() + "\""};
    }
  }

 private:
  const json& j_;
  Reader& r_;
  std::string where_;
  std::vector<std::string> seen_;
};

// Builds the path upwards from go and leaves the root's own name out: B under A under the root
// gives "A/B", and the root itself gives an empty path, which ResolveRefs reads as the root.
std::string PathOf(const GameObject* root, const GameObject* go) {
  std::string path;
  for (const GameObject* g = go; g != nullptr && g != root; g = g->parent()) path = path.empty() ? g->name() : g->name() + "/" + path;
  return path;
}

void ApplyTransform(GameObject* go, const json& t, Reader& r, const std::string& where) {
  if (!t.is_object()) throw ParseError{where + " must be an object"};
  ApplyVisitor v(t, r, where);
  go->transform()->Fields(v);
  // Comes after the transform's own fields, so angles given here have the last word on the
  // rotation.
  if (t.contains("euler")) {
    glm::vec3 e;
    if (!Floats(t["euler"], &e.x, 3)) throw ParseError{where + ".euler must be an array of 3 numbers"};
    go->transform()->SetLocalEulerAngles(e);
  }
  v.CheckUnknown({"euler"});
}

class Builder {
 public:
  explicit Builder(Reader& r) : r_(r) {}

  // Applies one JSON object to an object that already exists. With nested set, go is a fresh copy
  // of another prefab and the keys are overrides on it: what is not mentioned stays as the copy
  // has it.
  void Apply(GameObject* go, const json& j, const std::string& where, bool nested) {
    if (j.contains("name")) {
      if (!j["name"].is_string()) throw ParseError{where + ".name must be a string"};
      go->SetName(j["name"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      // A value that is neither a string nor an integer leaves -1, which the range check refuses.
      int layer = -1;
      if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
      else if (l.is_number_integer()) layer = l.get<int>();
      if (layer < 0 || layer >= Layers::Count) throw ParseError{where + ": unknown layer " + l.dump()};
      go->SetLayer(layer);
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw ParseError{where + ".active must be a boolean"};
      go->SetActive(j["active"].get<bool>());
    }
    if (j.contains("rect")) ApplyTransform(go, j["rect"], r_, where + ".rect");
    if (j.contains("transform")) ApplyTransform(go, j["transform"], r_, where + ".transform");
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) throw ParseError{where + ".components must be an array"};
      for (size_t i = 0; i < cs.size(); ++i) {
        const json& c = cs[i];
        const std::string cw = where + ".components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw ParseError{cw + " needs a \"type\""};
        const std::string type = c["type"].get<std::string>();
        Component* comp = nullptr;
        if (nested)  // a nested prefab's entry edits the component it already has
          for (auto& existing : go->components())
            if (existing->TypeName() == type) comp = existing.get();
        // Reached for an ordinary object, and for a nested copy that has no component of this type
        // yet, so an override can also add components.
        if (comp == nullptr) {
          auto made = ComponentRegistry::Create(type);
          if (!made) throw ParseError{cw + ": unknown component type \"" + type + "\""};
          comp = go->AddComponent(std::move(made));
        }
        ApplyVisitor v(c, r_, cw + " (" + type + ")");
        comp->Fields(v);
        // The type was consumed above and is no field, so it has to be allowed by name.
        v.CheckUnknown({"type"});
      }
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) throw ParseError{where + ".children must be an array"};
      // Children are created, never matched against those a nested copy brought along, so entries
      // here add to them.
      for (size_t i = 0; i < ch.size(); ++i) Child(go, ch[i], where + "/" + std::to_string(i));
    }
    // Must list each key read above, or a valid file would be refused. "prefab" is here because
    // Child handles it before calling Apply.
    static const char* known[] = {"name", "layer", "active", "rect", "transform", "components", "children", "prefab"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok |= it.key() == k;
      if (!ok) throw ParseError{where + ": unknown key \"" + it.key() + "\""};
    }
  }

  void Child(GameObject* parent, const json& j, const std::string& where) {
    // Held until the child and its descendants are built, so the count follows the current nesting
    // and not the number of objects.
    DepthGuard depth(where);
    if (!j.is_object()) throw ParseError{where + " must be an object"};
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) throw ParseError{where + ".prefab must be a path"};
      const std::string path = j["prefab"].get<std::string>();
      auto nested = Resources::Load<Prefab>(path);
      if (!nested) throw ParseError{where + ": nested prefab \"" + path + "\" did not load"};
      // The loaded prefab is only a template. The overrides below go to this copy, so other users
      // of the prefab do not see them.
      GameObject* copy = Instantiate(nested->root(), parent->transform(), false);
      if (copy == nullptr) throw ParseError{where + ": nested prefab \"" + path + "\" could not be copied"};
      Apply(copy, j, where, true);
      return;
    }
    // The transform type is fixed at creation, so it is chosen before the fields are read. A child
    // with neither key follows its parent: under a RectTransform it gets one too, unless it says
    // "transform".
    const bool rect = j.contains("rect") || (parent->rectTransform() != nullptr && !j.contains("transform"));
    // A name of the wrong type gets the default only for the moment, as Apply then refuses it.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    GameObject* go = GameObject::Create(name, parent->transform(), rect);
    Apply(go, j, where, false);
  }

 private:
  Reader& r_;
};

// Runs once the tree is complete, so a reference may point to an object that comes later in the
// file. Paths start at the root of the prefab being parsed, even for overrides on a nested copy.
void ResolveRefs(GameObject* root, Reader& r) {
  for (auto& p : r.refs) {
    GameObject* target = p.path.empty() || p.path == "." ? root : root->FindChild(p.path);
    if (target == nullptr) throw ParseError{p.where + ": no object at \"" + p.path + "\""};
    Object* o = target;
    if (p.meta->refToComponent) {
      o = nullptr;
      if (!p.component.empty()) {
        // The first component of that type, or the index-th when an object has several.
        int seen = 0;
        // The count goes up only on a type match, since it stands last in the condition. With
        // components Image, Text, Image, index 1 picks the second Image.
        for (auto& c : target->components())
          if (o == nullptr && c->TypeName() == p.component && seen++ == p.index) o = c.get();
        if (o == nullptr)
          throw ParseError{p.where + ": \"" + p.path + "\" has no " + p.component +
                           (p.index > 0 ? " number " + std::to_string(p.index) : std::string())};
      } else {
        // With no component named, the field's type decides: the transform is tried first, then
        // the first component it accepts.
        if (p.meta->accepts(target->transform())) o = target->transform();
        for (auto& c : target->components())
          if (o == nullptr && p.meta->accepts(c.get())) o = c.get();
        if (o == nullptr) throw ParseError{p.where + ": \"" + p.path + "\" has no component of the field's type"};
      }
    }
    // Still needed for a component picked by name and for a plain object, neither of which has
    // been checked against the field's type.
    if (!p.meta->accepts(o)) throw ParseError{p.where + ": \"" + p.path + "\" is not of the field's type"};
    static_cast<RefBase*>(p.field)->Set(o);
  }
}

}  // namespace

std::unique_ptr<GameObject> ParsePrefab(const std::string& text, const std::string& file) {
  // With exceptions off, bad syntax gives a discarded value to test for instead of a throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("prefab " + file + ": malformed JSON");
    return nullptr;
  }
  if (!j.is_object()) {
    Log::Error("prefab " + file + ": the root must be an object");
    return nullptr;
  }
  try {
    if (j.contains("prefab")) throw ParseError{"the root cannot be a nested prefab"};
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    // Owned here and outside the scene, so a throw further down frees the half-built tree.
    auto root = GameObject::CreateDetached(name, j.contains("rect"));
    Reader reader;
    Builder b(reader);
    b.Apply(root.get(), j, "root", false);
    ResolveRefs(root.get(), reader);
    return root;
  } catch (const ParseError& e) {
    Log::Error("prefab " + file + ": " + e.message);
  } catch (const json::exception& e) {
    // The JSON library's own errors end the same way, so they do not escape to the caller.
    Log::Error("prefab " + file + ": " + e.what());
  }
  return nullptr;
}

namespace {

// The writing side of ApplyVisitor: it stores the visited fields under their names in the shapes
// Reader accepts, apart from the marker for references that leave the tree.
class DumpVisitor : public FieldVisitor {
 public:
  DumpVisitor(json& out, const GameObject* root) : out_(out), root_(root) {}
  void Visit(const char* name, void* field, const FieldMeta& meta) override { out_[name] = Value(field, meta); }

  json Value(void* f, const FieldMeta& m) {
    switch (m.kind) {
      case FieldKind::Bool: return *static_cast<bool*>(f);
      case FieldKind::Int: return *static_cast<int*>(f);
      case FieldKind::Float: {
        float v = *static_cast<float*>(f);
        // JSON has no infinity or NaN, so those are written as null.
        return std::isfinite(v) ? json(v) : json(nullptr);
      }
      case FieldKind::String: return *static_cast<std::string*>(f);
      case FieldKind::Enum: return m.getEnum(f);
      case FieldKind::Vec2: {
        auto& v = *static_cast<glm::vec2*>(f);
        return json::array({v.x, v.y});
      }
      case FieldKind::Vec3: {
        auto& v = *static_cast<glm::vec3*>(f);
        return json::array({v.x, v.y, v.z});
      }
      case FieldKind::Vec4: {
        auto& v = *static_cast<glm::vec4*>(f);
        return json::array({v.x, v.y, v.z, v.w});
      }
      case FieldKind::Quat: {
        auto& q = *static_cast<glm::quat*>(f);
        return json::array({q.x, q.y, q.z, q.w});
      }
      case FieldKind::Color: return static_cast<Color*>(f)->ToHex();
      case FieldKind::ObjectRef: {
        Object* o = static_cast<RefBase*>(f)->object();
        if (o == nullptr) return nullptr;
        const GameObject* go = dynamic_cast<const GameObject*>(o);
        const Component* c = dynamic_cast<const Component*>(o);
        if (c) go = c->gameObject();
        json r;
        bool inside = false;
        // Walks up from the target to see whether it lies in the dumped tree. If not, no path from
        // the root exists, and a marker with the object's name is written instead.
        for (const GameObject* g = go; g; g = g->parent()) inside |= g == root_;
        r["ref"] = inside ? PathOf(root_, go) : "<outside>:" + (go ? go->name() : std::string());
        if (c) {
          r["component"] = c->TypeName();
          int index = 0;
          // Counts the earlier components of the same type, the same numbering ResolveRefs uses.
          // The first gets 0, which is left out because it is the reader's default.
          for (auto& other : go->components()) {
            if (other.get() == c) break;
            if (other->TypeName() == c->TypeName()) ++index;
          }
          if (index > 0) r["index"] = index;
        }
        return r;
      }
      case FieldKind::Asset: {
        auto a = m.getAsset(f);
        return a ? json(a->path()) : json(nullptr);
      }
      case FieldKind::List: {
        json arr = json::array();
        const size_t n = m.size(f);
        for (size_t i = 0; i < n; ++i) arr.push_back(Value(m.at(f, i), *m.element));
        return arr;
      }
    }
    return nullptr;
  }

 private:
  json& out_;
  const GameObject* root_;
};

// A node's own fields, its children an empty list.
json DumpNodeFields(const GameObject* go, const GameObject* root) {
  json n;
  n["name"] = go->name();
  // An unnamed layer is written as its number; Apply takes either form.
  n["layer"] = LayerMask::LayerToName(go->layer()).empty() ? json(go->layer()) : json(LayerMask::LayerToName(go->layer()));
  n["active"] = go->activeSelf();
  json t = json::object();
  DumpVisitor tv(t, root);
  go->transform()->Fields(tv);
  // The key tells the reader which kind of transform to create, so it follows the kind the object
  // has.
  n[go->rectTransform() ? "rect" : "transform"] = t;
  json cs = json::array();
  for (auto& c : go->components()) {
    // Objects marked destroyed are left out, and the transform already has its own entry above.
    if (c->destroyed() || c.get() == go->transform()) continue;
    json cj;
    cj["type"] = c->TypeName();
    DumpVisitor v(cj, root);
    c->Fields(v);
    cs.push_back(std::move(cj));
  }
  n["components"] = std::move(cs);
  // The empty list holds the key's place: DumpNode fills it, and WriteNode writes the real
  // children when it reaches it.
  n["children"] = json::array();
  return n;
}

// Holds the whole subtree in memory as one value, unlike WriteNode.
json DumpNode(const GameObject* go, const GameObject* root) {
  json n = DumpNodeFields(go, root);
  json& ch = n["children"];
  for (auto& child : go->children())
    if (!child->destroyed()) ch.push_back(DumpNode(child.get(), root));
  return n;
}

// Declared ahead because it and WriteNode call each other.
void WriteChildren(std::ostream& out, const GameObject* go, const GameObject* root, int depth);

// A node's text as its tree's dump(2) would give it at that depth, its children written one by
// one, so only one node's fields are held as a tree at a time.
void WriteNode(std::ostream& out, const GameObject* go, const GameObject* root, int depth) {
  json n = DumpNodeFields(go, root);
  out << "{\n";
  // Two spaces a level, with the keys one level inside the brace: depth 0 gives 2 spaces, depth 1
  // gives 4.
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  for (auto it = n.begin(); it != n.end();) {
    out << pad << json(it.key()).dump() << ": ";
    if (it.key() == "children") {
      WriteChildren(out, go, root, depth + 1);
    } else {
      WriteIndented(out, *it, depth + 1);
    }
    // The iterator advances here and not in the loop header, so the same step tells whether a
    // comma is due.
    out << (++it == n.end() ? "\n" : ",\n");
  }
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << '}';
}

void WriteChildren(std::ostream& out, const GameObject* go, const GameObject* root, int depth) {
  // The bracket waits for the first child that is not destroyed, so a list holding only destroyed
  // ones still comes out as "[]", as dump writes an empty array.
  bool any = false;
  const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
  for (auto& child : go->children()) {
    if (child->destroyed()) continue;
    out << (any ? ",\n" : "[\n") << pad;
    any = true;
    WriteNode(out, child.get(), root, depth + 1);
  }
  if (any)
    out << '\n' << std::string(static_cast<std::size_t>(depth) * 2, ' ') << ']';
  else
    out << "[]";
}

}  // namespace

// Writes a value as it would look inside a larger dump(2) at that depth, by padding after each
// line break. The first line gets no padding since the caller has already begun it. At depth 1 a
// member that dump indents by 2 lands at 4, and the closing brace at 2. Line breaks within strings
// are escaped by dump, so the ones found here are layout only.
void WriteIndented(std::ostream& out, const json& value, int depth) {
  const std::string text = value.dump(2);
  const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
    out.write(text.data() + from, static_cast<std::streamsize>(nl + 1 - from));
    out << pad;
    from = nl + 1;
  }
  // The last line has no line break after it, so it is written here, as is the whole text of a
  // one-line value.
  out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void WriteObjectTree(std::ostream& out, const GameObject* root, int depth) {
  if (root == nullptr) {
    out << "null";
    return;
  }
  // The object is both the first node and the root that reference paths are measured from.
  WriteNode(out, root, root, depth);
}

json DumpObjectTree(const GameObject* root) { return root ? DumpNode(root, root) : json(nullptr); }

// As in the JSON library, a negative indent gives a single line.
std::string DumpObjectTreeText(const GameObject* root, int indent) { return DumpObjectTree(root).dump(indent); }

}  // namespace eng
