// The asset kinds (sprite atlases, materials, audio clips, templates, scenes) and the checks that read them.
#include <algorithm>
#include <array>

#include "engine/base/errors.h"
#include "engine/content/asset_reader.h"

namespace qf {

namespace detail {

[[noreturn]] void Bad(const std::string& path, const std::string& what) {
    throw JsonError(path + ": " + what);
}

namespace {
// Takes the first child whose name matches, so a later sibling with the same name can't be reached
// by path. A child without a name counts as "Object", the same default Template::rootName uses;
// the two must stay equal.
const Json* JsonChild(const Json& obj, std::string_view name) {
    auto it = obj.find("children");
    if (it == obj.end() || !it->is_array()) return nullptr;
    for (const Json& ch : *it)
        if (ch.is_object() && ch.value("name", std::string("Object")) == name) return &ch;
    return nullptr;
}
}  // namespace

Vector3 ReadVec3(const Json& j, const std::string& path, Vector3 def) {
    if (j.is_null()) return def;
    if (!j.is_array() || j.size() != 3) Bad(path, "expected [x, y, z]");
    float v[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) Bad(path, "expected [x, y, z]");
        v[i] = j[i].get<float>();
    }
    return {v[0], v[1], v[2]};
}

void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            if (it.key() == a) ok = true;
        if (!ok) Bad(path, "unknown member '" + it.key() + "'");
    }
}

// Walks one name at a time: for "Arm/Hand" the first pass looks up "Arm" and sets start to 4, the
// second looks up "Hand" and stops as no slash is left. A missing name makes cur null, which ends
// the loop and is returned. The result points into root, so it lives only as long as root does.
const Json* JsonFind(const Json& root, const std::string& path) {
    if (path.empty()) return &root;
    const Json* cur = &root;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = JsonChild(*cur, part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur;
}

// Goes depth first and throws at the first fault. Reference targets are only collected, because a
// reference may name an object that this walk has not reached yet; the caller resolves them with
// JsonFind once the whole tree has passed.
void ValidateObject(const Json& obj, const std::string& path, std::vector<TemplateReader::RefTarget>& refs) {
    if (!obj.is_object()) Bad(path, "expected an object");
    CheckKeys(obj, {"name", "active", "tag", "layer", "pos", "rot", "scale", "components", "children"}, path);
    if (obj.contains("name") && !obj["name"].is_string()) Bad(path + ".name", "expected string");
    if (obj.contains("tag") && !obj["tag"].is_string()) Bad(path + ".tag", "expected string");
    if (obj.contains("active") && !obj["active"].is_boolean()) Bad(path + ".active", "expected boolean");
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        // Compared as int64_t so that a large number isn't narrowed into range first: 4294967296
        // cut to 32 bits would read as layer 0. A number written as 3.0 is not an integer to the
        // parser and is refused.
        bool ok = (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < Layers::kCount) ||
                  (l.is_string() && Layers::NameToLayer(l.get<std::string>()) >= 0);
        if (!ok) Bad(path + ".layer", "expected a layer 0..31 or a layer name");
    }
    // Called only for the errors they throw; the vectors are dropped. An absent member is passed
    // as null, which ReadVec3 accepts.
    ReadVec3(obj.value("pos", Json()), path + ".pos", {});
    ReadVec3(obj.value("rot", Json()), path + ".rot", {});
    ReadVec3(obj.value("scale", Json()), path + ".scale", {});
    if (obj.contains("components")) {
        const Json& cs = obj["components"];
        if (!cs.is_array()) Bad(path + ".components", "expected array");
        for (size_t i = 0; i < cs.size(); ++i) {
            const Json& c = cs[i];
            std::string cpath = path + ".components[" + std::to_string(i) + "]";
            if (!c.is_object()) Bad(cpath, "expected an object");
            CheckKeys(c, {"type", "enabled", "fields"}, cpath);
            if (!c.contains("type") || !c["type"].is_string()) Bad(cpath, "expected a \"type\"");
            const Components::Entry* e = Components::Find(c["type"].get<std::string>());
            if (!e) Bad(cpath, "unknown component type \"" + c["type"].get<std::string>() + "\"");
            if (c.contains("enabled") && !c["enabled"].is_boolean()) Bad(cpath + ".enabled", "expected boolean");
            // Without "fields" the component is still read, from an empty object, so it goes
            // through the same checks as one that has them.
            Json fields = c.value("fields", Json::object());
            if (!fields.is_object()) Bad(cpath + ".fields", "expected an object");
            // Read into a scratch instance: types, unknown fields and assets are checked here.
            auto scratch = e->create();
            TemplateReader reader(fields, cpath + "." + e->name, true);
            if (e->read) e->read(*scratch, reader);
            reader.CheckUnknown(e->name);
            // Copied out, because the reader and the scratch instance end with this pass of the
            // loop while refs is used after the whole walk.
            for (auto& r : reader.refTargets()) refs.push_back(r);
        }
    }
    if (obj.contains("children")) {
        const Json& ch = obj["children"];
        if (!ch.is_array()) Bad(path + ".children", "expected array");
        // The path grows with the depth, for example "<path>.children[2].children[0]", so an error
        // names the exact object. The same refs vector is handed down and gathers the targets of
        // the whole tree.
        for (size_t i = 0; i < ch.size(); ++i)
            ValidateObject(ch[i], path + ".children[" + std::to_string(i) + "]", refs);
    }
}

}  // namespace detail

using detail::Bad;
using detail::CheckKeys;
using detail::JsonFind;
using detail::ValidateObject;

// ======================= asset kinds =======================

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    // The pointer returned refers to an element of sprites_, so it is valid only while the atlas
    // lives and that vector is unchanged.
    for (auto& s : sprites_)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
// One loader shared by all materials, empty until SetTextureLoader assigns through this reference.
// Replacing it affects later GetTextureObject calls on materials that already exist.
Material::TextureLoader& Loader() {
    static Material::TextureLoader loader = nullptr;
    return loader;
}
}  // namespace

void Material::SetTextureLoader(TextureLoader loader) {
    Loader() = loader;
}

// True when the name is held in any of the five maps. The kinds are separate, so a getter of
// another kind still gives its default for a name this reports as present.
bool Material::HasProperty(std::string_view n) const {
    return floats_.count(n) || vectors_.count(n) || colors_.count(n) || textures_.count(n) || textureObjects_.count(n);
}
float Material::GetFloat(std::string_view n) const {
    // Uses find, not operator[], so asking for an unknown name gives 0 without adding an entry.
    // The other getters work the same way with their own defaults.
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}
Material::Vec4 Material::GetVector(std::string_view n) const {
    auto it = vectors_.find(n);
    return it == vectors_.end() ? Vec4{} : it->second;
}
Color Material::GetColor(std::string_view n) const {
    auto it = colors_.find(n);
    return it == colors_.end() ? Color::clear() : it->second;
}
// Gives only a texture set by path. After SetTexture with a texture object the path entry is gone
// and this returns an empty string, although HasProperty is still true.
std::string Material::GetTexture(std::string_view n) const {
    auto it = textures_.find(n);
    return it == textures_.end() ? std::string() : it->second;
}
void Material::SetFloat(std::string_view n, float v) {
    floats_[std::string(n)] = v;
}
void Material::SetVector(std::string_view n, Vec4 v) {
    vectors_[std::string(n)] = v;
}
void Material::SetColor(std::string_view n, Color c) {
    colors_[std::string(n)] = c;
}
// A texture object set directly wins and needs no loader. Otherwise the stored path goes to the
// loader, and the result is not kept here, so each call asks the loader again. Null comes back for
// an unknown name, an empty path or when no loader is set.
std::shared_ptr<const Texture> Material::GetTextureObject(std::string_view n) const {
    if (auto it = textureObjects_.find(n); it != textureObjects_.end()) return it->second;
    auto it = textures_.find(n);
    if (it == textures_.end() || it->second.empty() || !Loader()) return nullptr;
    return Loader()(it->second);
}
void Material::SetTexture(std::string_view n, std::shared_ptr<const Texture> t) {
    // The two SetTexture overloads keep a name in at most one of textures_ and textureObjects_. If
    // the old path stayed, GetTexture would go on reporting a texture that is no longer shown.
    // Erasing goes through find because the name is a string_view.
    if (auto it = textures_.find(n); it != textures_.end()) textures_.erase(it);
    textureObjects_[std::string(n)] = std::move(t);
}
void Material::SetTexture(std::string_view n, std::string t) {
    if (auto it = textureObjects_.find(n); it != textureObjects_.end()) textureObjects_.erase(it);
    textures_[std::string(n)] = std::move(t);
}

std::shared_ptr<SpriteAtlas> AssetAccess::Atlas(const Json& j, const std::string& path) {
    CheckKeys(j, {"type", "texture", "sprites"}, path);
    auto a = std::make_shared<SpriteAtlas>();
    if (j.contains("texture")) {
        if (!j["texture"].is_string()) Bad(path + ".texture", "expected string");
        a->texture_ = j["texture"].get<std::string>();
    }
    const Json sprites = j.value("sprites", Json::object());
    if (!sprites.is_object()) Bad(path + ".sprites", "expected an object");
    for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const Json& r = it.value();
        // The type check runs over the whole array before any element is converted, so the get
        // calls below only meet numbers.
        if (!r.is_array() || (r.size() != 4 && r.size() != 8) ||
            !std::all_of(r.begin(), r.end(), [](const Json& x) { return x.is_number(); }))
            Bad(path + ".sprites." + it.key(), "expected [x, y, width, height] or [x, y, width, height, left, bottom, right, top]");
        Sprite sprite{it.key(), Rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()),
                      nullptr, {}};
        if (r.size() == 8) {
            sprite.border = {r[4].get<float>(), r[5].get<float>(), r[6].get<float>(), r[7].get<float>()};
            const SpriteBorder& b = sprite.border;
            // Opposite borders may meet but not overlap: at width 32, left 12 and right 20 add up
            // to 32 and pass, while 20 and 20 make 40 and throw. Borders follow the order left,
            // bottom, right, top.
            if (b.left < 0 || b.bottom < 0 || b.right < 0 || b.top < 0 || b.left + b.right > sprite.rect.width ||
                b.bottom + b.top > sprite.rect.height)
                Bad(path + ".sprites." + it.key(), "borders must be non-negative and fit inside the sprite");
        }
        a->sprites_.push_back(std::move(sprite));
    }
    // Links each sprite back to its atlas with a plain pointer that owns nothing, so a sprite's
    // atlas is reachable only while something else holds the shared pointer.
    for (auto& s : a->sprites_) s.atlas = a.get();
    return a;
}

std::shared_ptr<Material> AssetAccess::MakeMaterial(const Json& j, const std::string& path) {
    CheckKeys(j, {"type", "shader", "floats", "vectors", "colors", "textures"}, path);
    auto m = std::make_shared<Material>();
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) Bad(path + ".shader", "expected string");
        m->shader_ = j["shader"].get<std::string>();
    }
    // An absent section becomes an empty object, so the loops below simply do nothing for it. It
    // returns a copy, which each caller keeps in a local variable while iterating.
    auto section = [&](const char* key) {
        Json s = j.value(key, Json::object());
        if (!s.is_object()) Bad(path + "." + key, "expected an object");
        return s;
    };
    // The last default is 1, so a colour of three numbers such as [1, 0, 0] becomes (1, 0, 0, 1),
    // fully opaque. Vectors ask for exactly four and never see the default. maxN must not exceed
    // 4, the size of out.
    auto numbers = [&](const Json& v, size_t minN, size_t maxN, const std::string& p) {
        if (!v.is_array() || v.size() < minN || v.size() > maxN) Bad(p, "expected an array of numbers");
        float out[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Bad(p, "expected an array of numbers");
            out[i] = v[i].get<float>();
        }
        return std::array<float, 4>{out[0], out[1], out[2], out[3]};
    };
    Json floats = section("floats");
    for (auto it = floats.begin(); it != floats.end(); ++it) {
        if (!it.value().is_number()) Bad(path + ".floats." + it.key(), "expected number");
        m->floats_[it.key()] = it.value().get<float>();
    }
    Json vectors = section("vectors");
    for (auto it = vectors.begin(); it != vectors.end(); ++it) {
        auto v = numbers(it.value(), 4, 4, path + ".vectors." + it.key());
        m->vectors_[it.key()] = {v[0], v[1], v[2], v[3]};
    }
    Json colors = section("colors");
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        auto v = numbers(it.value(), 3, 4, path + ".colors." + it.key());
        m->colors_[it.key()] = Color(v[0], v[1], v[2], v[3]);
    }
    Json textures = section("textures");
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (!it.value().is_string()) Bad(path + ".textures." + it.key(), "expected string");
        m->textures_[it.key()] = it.value().get<std::string>();
    }
    return m;
}

// Records only the file name and the length as written; the sound file is not opened here. Absent
// members leave the clip's own initial values in place.
std::shared_ptr<AudioClip> AssetAccess::Clip(const Json& j, const std::string& path) {
    CheckKeys(j, {"type", "file", "length"}, path);
    auto c = std::make_shared<AudioClip>();
    if (j.contains("file")) {
        if (!j["file"].is_string()) Bad(path + ".file", "expected string");
        c->file_ = j["file"].get<std::string>();
    }
    if (j.contains("length")) {
        if (!j["length"].is_number()) Bad(path + ".length", "expected number");
        c->length_ = j["length"].get<float>();
    }
    return c;
}

// Works in two stages: ValidateObject checks the tree and gathers references, then each target is
// looked up from the root. The order matters, since the lookups read names and components without
// checking their types again.
std::shared_ptr<Template> AssetAccess::MakeTemplate(const Json& j, const std::string& path) {
    CheckKeys(j, {"type", "root"}, path);
    if (!j.contains("root")) Bad(path, "a template needs a \"root\" object");
    std::vector<TemplateReader::RefTarget> refs;
    ValidateObject(j["root"], path + ".root", refs);
    for (auto& r : refs) {
        const Json* target = JsonFind(j["root"], r.target);
        if (!target) Bad(r.path, "no object at \"" + r.target + "\"");
        if (!r.component.empty()) {
            bool found = false;
            // Compares the type text in the JSON, so the component must be listed under exactly
            // the name the reference gives.
            for (const Json& c : target->value("components", Json::array()))
                if (c.value("type", std::string()) == r.component) found = true;
            if (!found) Bad(r.path, "no component " + r.component + " at \"" + r.target + "\"");
        }
    }
    auto t = std::make_shared<Template>();
    // The template keeps a copy of the JSON, not built objects; the scratch instances made while
    // checking are gone by now.
    t->root_ = j["root"];
    return t;
}

std::shared_ptr<SceneAsset> AssetAccess::MakeScene(const Json& j, const std::string& path) {
    CheckKeys(j, {"type", "executionOrder", "objects"}, path);
    auto scene = std::make_shared<SceneAsset>();
    Json order = j.value("executionOrder", Json::object());
    if (!order.is_object()) Bad(path + ".executionOrder", "expected an object");
    for (auto it = order.begin(); it != order.end(); ++it) {
        int32_t v = 0;
        try {
            detail::ReadValue(it.value(), v, path + ".executionOrder." + it.key());
        } catch (const JsonError& e) {
            Bad(path, e.what());
        }
        scene->order_.emplace_back(it.key(), v);
    }
    Json objects = j.value("objects", Json::array());
    if (!objects.is_array()) Bad(path + ".objects", "expected array");
    for (size_t i = 0; i < objects.size(); ++i) {
        // Fresh for each entry, because targets are resolved inside that entry's own tree: a
        // reference in objects[0] can't reach objects[1] by path.
        std::vector<TemplateReader::RefTarget> refs;
        const std::string opath = path + ".objects[" + std::to_string(i) + "]";
        ValidateObject(objects[i], opath, refs);
        for (auto& r : refs)
            if (!JsonFind(objects[i], r.target)) Bad(r.path, "no object at \"" + r.target + "\"");
    }
    // Moved only after the loop, which still reads the entries, so a scene never takes objects
    // that failed a check.
    scene->objects_ = std::move(objects);
    return scene;
}

std::string Template::rootName() const {
    return root_.value("name", std::string("Object"));
}

}  // namespace qf
