// Templates: the field reader, building object trees from OBJ, Instantiate of a template and scene assets.
#include <algorithm>
#include <functional>

#include "engine/base/errors.h"
#include "engine/content/asset_reader.h"
#include "engine/content/scene.h"
#include "engine/object/world.h"

namespace qf {

using detail::Bad;
using detail::ReadVec3;

namespace {

using Resolvers = std::vector<std::function<void(Object&)>>;

// Builds one object with its components, then its children depth first. $ref fields are not
// resolved here, since they may name objects that do not exist yet; their resolvers collect in one
// list for the caller to run. The path grows with each level and serves error messages.
Object& BuildObject(detail::World& w, const Json& obj, Object* parent, const std::string& path, Resolvers& resolvers) {
    Object& o = w.NewObject(obj.value("name", std::string("Object")), parent);
    if (obj.contains("tag")) o.SetTag(obj["tag"].get<std::string>());
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        // A layer can be given by name or by number.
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
            // Taken before the pointer is moved into Attach, because comp is empty afterwards.
            Component& ref = *comp;
            w.Attach(o, std::move(comp), *e->type);
            if (!c.value("enabled", true)) ref.SetEnabled(false);
            Json fields = c.value("fields", Json::object());
            // For the first component, a Character, the path ends in ".components[0].Character",
            // and the reader appends the field name to it.
            TemplateReader reader(fields, path + ".components[" + std::to_string(i) + "]." + e->name, false);
            // read is null for a class without Describe; such a component keeps its constructed
            // values.
            if (e->read) e->read(ref, reader);
            // The reader dies with this iteration, so its resolvers move to the tree's list. They
            // point straight at the component's fields, which must stay where they are until the
            // resolvers have run.
            for (auto& r : reader.TakeResolvers()) resolvers.push_back(std::move(r));
        }
    }
    if (auto it = obj.find("children"); it != obj.end())
        for (size_t i = 0; i < it->size(); ++i)
            BuildObject(w, (*it)[i], &o, path + ".children[" + std::to_string(i) + "]", resolvers);
    return o;
}

}  // namespace

// ======================= template reader =======================

TemplateReader::TemplateReader(const Json& fields, std::string path, bool validateOnly)
    : fields_(&fields), path_(std::move(path)), validateOnly_(validateOnly) {}

void TemplateReader::Fail(const std::string& path, const std::string& what) {
    Bad(path, what);
}

// Accepts an object with a string "$ref" and an optional string "component", and nothing else.
// Read relies on this when it takes both as strings.
void TemplateReader::CheckRef(const Json& j, const std::string& path) const {
    if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_string()) Bad(path, "expected {\"$ref\": path}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "$ref" && it.key() != "component") Bad(path, "unknown member '" + it.key() + "'");
    if (j.contains("component") && !j["component"].is_string()) Bad(path + ".component", "expected string");
}

// Must run after Describe. The visitor notes each declared field in seen_, even one the JSON
// leaves out, so a key not in seen_ is one the class does not declare.
void TemplateReader::CheckUnknown(std::string_view typeName) const {
    for (auto it = fields_->begin(); it != fields_->end(); ++it)
        if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
            Bad(path_, std::string(typeName) + " has no field '" + it.key() + "'");
}

Object* TemplateReader::FindPath(Object& root, const std::string& path) {
    return path.empty() ? &root : root.Find(path);
}

// Compares the exact type name, so naming a base class does not find a derived component. With
// several of one type the first is returned.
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
    SuppressCreates held(w);
    Object* root = nullptr;
    try {
        root = &BuildObject(w, rootObj, nullptr, path, resolvers);
        root->SetName(std::move(rootName));
        // Runs once the whole tree stands, so children[0] can refer to something inside
        // children[1].
        for (auto& r : resolvers) r(*root);
    } catch (...) {
        // A reference that fails to resolve throws here, and the finished tree is removed before
        // the error goes on to the caller.
        if (root) w.DestroyTree(*root);
        throw;
    }
    return *root;
}

}  // namespace detail

namespace {
// Builds the copy, places it and only then runs its creation callbacks, so OnCreate sees the final
// parent and position. Null pos or rot leaves that part as the template and parent give it.
Object& InstantiateTemplate(const Template& t, Object* parent, bool keepWorld, const Vector3* pos,
                            const Quaternion* rot) {
    detail::World& w = detail::World::Get();
    if (parent) parent->CheckAlive();
    Object* o = nullptr;
    {
        // BuildTemplateTree's own guard ends when it returns; this outer one keeps callbacks held
        // during the placement below.
        detail::SuppressCreates held(w);
        try {
            o = &detail::BuildTemplateTree(t.root(), t.path(), t.rootName() + "(Clone)");
            // Saved before SetParent so that the template's values can be put back as local to the
            // parent. A template at (1,0,0) under an unrotated, unscaled parent at (10,0,0) ends
            // up at (11,0,0) in the world.
            Vector3 lp = o->localPosition();
            Quaternion lr = o->localRotation();
            if (parent) {
                o->SetParent(parent, keepWorld);
                if (!keepWorld) {
                    o->SetLocalPosition(lp);
                    o->SetLocalRotation(lr);
                }
            }
            // Set after parenting because these are world values; a later change of parent could
            // move the copy again.
            if (pos) o->SetPosition(*pos);
            if (rot) o->SetRotation(*rot);
        } catch (...) {
            if (o) w.DestroyTree(*o);
            throw;
        }
    }
    w.ComputeTreeFlags(*o);
    // OnCreate may destroy the copy, so a Ref watches it and the check below throws instead of
    // returning a dead object.
    Ref<Object> keep(o);
    w.RunCreates(*o);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *o;
}
}  // namespace

void RegisterSceneAsset(std::string name, std::string_view path) {
    auto scene = Resources::Load<SceneAsset>(path);
    if (!scene) throw KeyNotFoundError("no scene asset at " + std::string(path));
    // The orders apply from registration on, not from the first load of the scene.
    for (auto& [type, order] : scene->executionOrder()) ExecutionOrder::Set(type, order);
    // The captured shared pointer keeps the asset in memory as long as the builder exists, so
    // loading the scene again needs no second read here.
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
    // keepWorld is true because the world position and rotation given here replace the template's
    // own, so there is no local pose to restore.
    return InstantiateTemplate(t, parent, true, &position, &rotation);
}

}  // namespace qf
