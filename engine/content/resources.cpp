// Assets under the assets root: loading, caching, validation and template instantiation.
#include "engine/content/resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/errors.h"
#include "engine/internal.h"
#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"

namespace qf {

namespace fs = std::filesystem;

struct AssetAccess {
    static void Name(Asset& a, const std::string& path, const std::string& kind) {
        a.path_ = path;
        auto slash = path.find_last_of('/');
        a.name_ = slash == std::string::npos ? path : path.substr(slash + 1);
        a.kind_ = kind;
    }
    static std::shared_ptr<SpriteAtlas> Atlas(const Json& j, const std::string& path);
    static std::shared_ptr<Material> MakeMaterial(const Json& j, const std::string& path);
    static std::shared_ptr<AudioClip> Clip(const Json& j, const std::string& path);
    static std::shared_ptr<Template> MakeTemplate(const Json& j, const std::string& path);
    static std::shared_ptr<SceneAsset> MakeScene(const Json& j, const std::string& path);
};

namespace {

struct ResourceState {
    std::string root = "assets";
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache;
    std::vector<std::shared_ptr<Settings>> enabledSettings;  // in load order
    std::map<std::string, Resources::SettingsFactory, std::less<>> settings;
    std::map<std::string, Components::Entry, std::less<>> components;
};

ResourceState& St() {
    static auto* s = new ResourceState();
    return *s;
}

[[noreturn]] void Bad(const std::string& path, const std::string& what) {
    throw JsonError(path + ": " + what);
}

// A relative path of names, no "..", no "." and nothing absolute.
bool SafeRelative(std::string_view p, bool allowEmpty) {
    if (p.empty()) return allowEmpty;
    if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part == ".") return false;
        if (part.empty() && slash != std::string_view::npos && !(allowEmpty && slash == p.size() - 1)) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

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

const Json* JsonChild(const Json& obj, std::string_view name) {
    auto it = obj.find("children");
    if (it == obj.end() || !it->is_array()) return nullptr;
    for (const Json& ch : *it)
        if (ch.is_object() && ch.value("name", std::string("Object")) == name) return &ch;
    return nullptr;
}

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

// Checks one OBJ and its children; collects $ref targets for the tree check.
void ValidateObject(const Json& obj, const std::string& path, std::vector<TemplateReader::RefTarget>& refs) {
    if (!obj.is_object()) Bad(path, "expected an object");
    CheckKeys(obj, {"name", "active", "tag", "layer", "pos", "rot", "scale", "components", "children"}, path);
    if (obj.contains("name") && !obj["name"].is_string()) Bad(path + ".name", "expected string");
    if (obj.contains("tag") && !obj["tag"].is_string()) Bad(path + ".tag", "expected string");
    if (obj.contains("active") && !obj["active"].is_boolean()) Bad(path + ".active", "expected boolean");
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        bool ok = (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) ||
                  (l.is_string() && Layers::NameToLayer(l.get<std::string>()) >= 0);
        if (!ok) Bad(path + ".layer", "expected a layer 0..31 or a layer name");
    }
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
            Json fields = c.value("fields", Json::object());
            if (!fields.is_object()) Bad(cpath + ".fields", "expected an object");
            // Read into a scratch instance: types, unknown fields and assets are checked here.
            auto scratch = e->create();
            TemplateReader reader(fields, cpath + "." + e->name, true);
            if (e->read) e->read(*scratch, reader);
            reader.CheckUnknown(e->name);
            for (auto& r : reader.refTargets()) refs.push_back(r);
        }
    }
    if (obj.contains("children")) {
        const Json& ch = obj["children"];
        if (!ch.is_array()) Bad(path + ".children", "expected array");
        for (size_t i = 0; i < ch.size(); ++i)
            ValidateObject(ch[i], path + ".children[" + std::to_string(i) + "]", refs);
    }
}

using Resolvers = std::vector<std::function<void(Object&)>>;

Object& BuildObject(detail::World& w, const Json& obj, Object* parent, const std::string& path, Resolvers& resolvers) {
    Object& o = w.NewObject(obj.value("name", std::string("Object")), parent);
    if (obj.contains("tag")) o.SetTag(obj["tag"].get<std::string>());
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        o.SetLayer(l.is_string() ? Layers::NameToLayer(l.get<std::string>()) : static_cast<int>(l.get<int64_t>()));
    }
    o.SetLocalPosition(ReadVec3(obj.value("pos", Json()), path, {}));
    o.SetLocalEulerAngles(ReadVec3(obj.value("rot", Json()), path, {}));
    o.SetLocalScale(ReadVec3(obj.value("scale", Json()), path, Vector3::one()));
    if (!obj.value("active", true)) o.SetActive(false);
    if (auto it = obj.find("components"); it != obj.end()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const Components::Entry* e = Components::Find(c["type"].get<std::string>());
            if (!e) Bad(path, "unknown component type \"" + c["type"].get<std::string>() + "\"");
            std::shared_ptr<Component> comp = e->create();
            Component& ref = *comp;
            w.Attach(o, std::move(comp), *e->type);
            if (!c.value("enabled", true)) ref.SetEnabled(false);
            Json fields = c.value("fields", Json::object());
            TemplateReader reader(fields, path + ".components[" + std::to_string(i) + "]." + e->name, false);
            if (e->read) e->read(ref, reader);
            for (auto& r : reader.TakeResolvers()) resolvers.push_back(std::move(r));
        }
    }
    if (auto it = obj.find("children"); it != obj.end())
        for (size_t i = 0; i < it->size(); ++i)
            BuildObject(w, (*it)[i], &o, path + ".children[" + std::to_string(i) + "]", resolvers);
    return o;
}

}  // namespace

// ======================= asset kinds =======================

const Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
    for (auto& s : sprites_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Material::HasProperty(std::string_view n) const {
    return floats_.count(n) || vectors_.count(n) || colors_.count(n) || textures_.count(n);
}
float Material::GetFloat(std::string_view n) const {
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
void Material::SetTexture(std::string_view n, std::string t) {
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
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](const Json& x) { return x.is_number(); }))
            Bad(path + ".sprites." + it.key(), "expected [x, y, width, height]");
        a->sprites_.push_back(
            {it.key(), Rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()), nullptr});
    }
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
    auto section = [&](const char* key) {
        Json s = j.value(key, Json::object());
        if (!s.is_object()) Bad(path + "." + key, "expected an object");
        return s;
    };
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
            for (const Json& c : target->value("components", Json::array()))
                if (c.value("type", std::string()) == r.component) found = true;
            if (!found) Bad(r.path, "no component " + r.component + " at \"" + r.target + "\"");
        }
    }
    auto t = std::make_shared<Template>();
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
        std::vector<TemplateReader::RefTarget> refs;
        const std::string opath = path + ".objects[" + std::to_string(i) + "]";
        ValidateObject(objects[i], opath, refs);
        for (auto& r : refs)
            if (!JsonFind(objects[i], r.target)) Bad(r.path, "no object at \"" + r.target + "\"");
    }
    scene->objects_ = std::move(objects);
    return scene;
}

std::string Template::rootName() const {
    return root_.value("name", std::string("Object"));
}

// ======================= components registry =======================

const Components::Entry* Components::Find(std::string_view name) {
    auto& c = St().components;
    auto it = c.find(name);
    return it == c.end() ? nullptr : &it->second;
}

void Components::Add(Entry e) {
    std::string name = e.name;
    St().components[name] = std::move(e);
}

// ======================= template reader =======================

TemplateReader::TemplateReader(const Json& fields, std::string path, bool validateOnly)
    : fields_(&fields), path_(std::move(path)), validateOnly_(validateOnly) {}

void TemplateReader::Fail(const std::string& path, const std::string& what) {
    Bad(path, what);
}

void TemplateReader::CheckRef(const Json& j, const std::string& path) const {
    if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_string()) Bad(path, "expected {\"$ref\": path}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "$ref" && it.key() != "component") Bad(path, "unknown member '" + it.key() + "'");
    if (j.contains("component") && !j["component"].is_string()) Bad(path + ".component", "expected string");
}

void TemplateReader::CheckUnknown(std::string_view typeName) const {
    for (auto it = fields_->begin(); it != fields_->end(); ++it)
        if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
            Bad(path_, std::string(typeName) + " has no field '" + it.key() + "'");
}

Object* TemplateReader::FindPath(Object& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

Component* TemplateReader::FindComponent(Object& o, std::string_view typeName) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component& c = o.GetComponentAt(i);
        if (c.typeName() == typeName) return &c;
    }
    return nullptr;
}

void TemplateReader::Resolve(Object& root) {
    for (auto& r : resolvers_) r(root);
}

// ======================= instantiate =======================

namespace detail {

// Builds a template tree with creation callbacks held back; the caller places it and runs the creations.
Object& BuildTemplateTree(const Json& rootObj, const std::string& path, std::string rootName) {
    World& w = World::Get();
    Resolvers resolvers;
    ++w.suppressCreate;
    Object* root = nullptr;
    try {
        root = &BuildObject(w, rootObj, nullptr, path, resolvers);
        root->SetName(std::move(rootName));
        for (auto& r : resolvers) r(*root);
    } catch (...) {
        --w.suppressCreate;
        if (root) w.DestroyTree(*root);
        throw;
    }
    --w.suppressCreate;
    return *root;
}

}  // namespace detail

namespace {
Object& InstantiateTemplate(const Template& t, Object* parent, bool keepWorld, const Vector3* pos,
                            const Quaternion* rot) {
    detail::World& w = detail::World::Get();
    if (parent) parent->CheckAlive();
    ++w.suppressCreate;
    Object* o = nullptr;
    try {
        o = &detail::BuildTemplateTree(t.root(), t.path(), t.rootName() + "(Clone)");
        Vector3 lp = o->localPosition();
        Quaternion lr = o->localRotation();
        if (parent) {
            o->SetParent(parent, keepWorld);
            if (!keepWorld) {
                o->SetLocalPosition(lp);
                o->SetLocalRotation(lr);
            }
        }
        if (pos) o->SetPosition(*pos);
        if (rot) o->SetRotation(*rot);
    } catch (...) {
        --w.suppressCreate;
        if (o) w.DestroyTree(*o);
        throw;
    }
    --w.suppressCreate;
    w.ComputeTreeFlags(*o);
    Ref<Object> keep(o);
    w.RunCreates(*o);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *o;
}
}  // namespace

void RegisterSceneAsset(std::string name, std::string_view path) {
    auto scene = Resources::Load<SceneAsset>(path);
    if (!scene) throw KeyNotFoundError("no scene asset at " + std::string(path));
    for (auto& [type, order] : scene->executionOrder()) ExecutionOrder::Set(type, order);
    Scenes::Register(std::move(name), [scene] {
        auto& w = detail::World::Get();
        const Json& objects = scene->objects();
        for (size_t i = 0; i < objects.size(); ++i) {
            // Each root keeps its own name; its $ref paths start at that root.
            Object& o = detail::BuildTemplateTree(objects[i], scene->path() + ".objects[" + std::to_string(i) + "]",
                                                  objects[i].value("name", std::string("Object")));
            w.ComputeTreeFlags(o);
            w.RunCreates(o);
        }
    });
}

Object& Instantiate(const Template& t, Object* parent, bool keepWorld) {
    return InstantiateTemplate(t, parent, keepWorld, nullptr, nullptr);
}

Object& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Object* parent) {
    return InstantiateTemplate(t, parent, true, &position, &rotation);
}

// ======================= resources =======================

void Resources::SetRoot(std::string root) {
    ClearCache();
    St().root = std::move(root);
}
const std::string& Resources::Root() {
    return St().root;
}

void Resources::RegisterSettingsFactory(std::string typeName, SettingsFactory factory) {
    St().settings[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<const Asset> Resources::FromText(std::string_view text, std::string_view pathView) {
    std::string path(pathView);
    Json j;
    try {
        j = ParseJson(text);
    } catch (const JsonError& e) {
        Bad(path, e.what());
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        Bad(path, "expected an object with a \"type\"");
    std::string kind = j["type"].get<std::string>();
    std::shared_ptr<Asset> asset;
    if (kind == "Template")
        asset = AssetAccess::MakeTemplate(j, path);
    else if (kind == "Scene")
        asset = AssetAccess::MakeScene(j, path);
    else if (kind == "SpriteAtlas")
        asset = AssetAccess::Atlas(j, path);
    else if (kind == "Material")
        asset = AssetAccess::MakeMaterial(j, path);
    else if (kind == "AudioClip")
        asset = AssetAccess::Clip(j, path);
    else if (auto it = St().settings.find(kind); it != St().settings.end()) {
        CheckKeys(j, {"type", "fields"}, path);
        Json fields = j.value("fields", Json::object());
        if (!fields.is_object()) Bad(path + ".fields", "expected an object");
        auto s = it->second(fields, path);
        AssetAccess::Name(*s, path, kind);
        St().enabledSettings.push_back(s);
        detail::Isolated([&] { s->OnEnabled(); });
        return s;
    } else {
        Bad(path, "unknown asset type \"" + kind + "\"");
    }
    AssetAccess::Name(*asset, path, kind);
    return asset;
}

bool Resources::Exists(std::string_view path) {
    if (!SafeRelative(path, false)) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(St().root) / (std::string(path) + ".json"), ec);
}

std::shared_ptr<const Asset> Resources::LoadAsset(std::string_view pathView) {
    auto& st = St();
    if (auto it = st.cache.find(pathView); it != st.cache.end()) return it->second;
    if (!SafeRelative(pathView, false)) {
        Log::Error("resource path outside the assets folder: " + std::string(pathView));
        return nullptr;
    }
    std::string path(pathView);
    auto text = ReadFile(fs::path(st.root) / (path + ".json"));
    if (!text) return nullptr;
    auto asset = FromText(*text, path);
    st.cache[path] = asset;
    return asset;
}

std::vector<std::shared_ptr<const Asset>> Resources::LoadFolder(std::string_view folderView) {
    std::vector<std::shared_ptr<const Asset>> out;
    std::string folder(folderView);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && !SafeRelative(folder, false)) {
        Log::Error("resource path outside the assets folder: " + folder);
        return out;
    }
    fs::path base = fs::path(St().root);
    fs::path dir = folder.empty() ? base : base / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), base, ec);
        if (ec) continue;
        std::string r = rel.replace_extension().generic_string();
        paths.push_back(r);
    }
    std::sort(paths.begin(), paths.end());
    for (auto& p : paths)
        if (auto a = LoadAsset(p)) out.push_back(std::move(a));
    return out;
}

void Resources::ClearCache() {
    auto& st = St();
    auto settings = std::move(st.enabledSettings);
    st.enabledSettings.clear();
    for (auto& s : settings) detail::Isolated([&] { s->OnDisabled(); });
    st.cache.clear();
}

namespace detail {
void ResourcesReset() {
    Resources::ClearCache();
}
}  // namespace detail

}  // namespace qf
