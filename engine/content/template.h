#pragma once
// Object templates: object trees stored as {"type":"Template","root":OBJ} and instantiated into the world.
//
// OBJ = {"name":"Unit","active":true,"tag":"Player","layer":0,"pos":[x,y,z],"rot":[ex,ey,ez],"scale":[x,y,z],
//        "components":[{"type":"Character","enabled":true,"fields":{...}}],"children":[OBJ,...]}
// A field that points inside the same template: {"$ref":"Model/Body"} (an object) or
// {"$ref":"Model/Body","component":"Animator"}; "" is the root. A field that points to an asset:
// {"$asset":"Materials/Gray"}.
//
// Component classes register by name with their Describe(V&) field list, the same one records use for JSON:
//   qf::Components::Register<Character>();
// Unknown component types, unknown fields, values of the wrong type, $ref paths that name no object and $asset
// paths that name no asset are load errors (JsonError naming the asset path and the field).
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/component.h"
#include "engine/object/object.h"

namespace qf {

class TemplateReader;

// The component classes templates can name.
class Components {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<Component> (*create)() = nullptr;
        const ComponentType* type = nullptr;
        void (*read)(Component&, TemplateReader&) = nullptr;
    };

    // Registers T under its type name (its kTypeName, else its class name without namespaces), the name templates
    // give in "type" and "$ref" "component".
    template <std::derived_from<Component> T>
    static void Register() {
        static_assert(std::is_default_constructible_v<T>, "Components::Register: T needs a default constructor");
        Entry e;
        e.name = detail::ComponentTypeOf<T>().name;
        e.create = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
        e.type = &detail::ComponentTypeOf<T>();
        if constexpr (requires(T & t, TemplateReader & r) { t.Describe(r); }) {
            e.read = [](Component& c, TemplateReader& r) { static_cast<T&>(c).Describe(r); };
        }
        Add(std::move(e));
    }
    // Null when no class has that name.
    static const Entry* Find(std::string_view name);
    static void Add(Entry e);
};

class Template : public Asset {
public:
    const Json& root() const { return root_; }
    // The root object's name ("Unit"); copies are named "Unit(Clone)".
    std::string rootName() const;

private:
    friend struct AssetAccess;
    Json root_;
};

// {"type":"Scene","executionOrder":{"BattleSystem":-300},"objects":[OBJ,...]}: a scene in the template format. The
// execution-order entries are added to the project-wide table when the scene is registered.
class SceneAsset : public Asset {
public:
    const Json& objects() const { return objects_; }
    const std::vector<std::pair<std::string, int>>& executionOrder() const { return order_; }

private:
    friend struct AssetAccess;
    Json objects_;
    std::vector<std::pair<std::string, int>> order_;
};

// Registers scene `name` built from the Scene asset at `path` (loaded now: JsonError when it does not validate,
// KeyNotFoundError when there is none).
void RegisterSceneAsset(std::string name, std::string_view path);

// A fresh copy of the template's tree; OnCreate/OnEnabled of its active objects run inside the call.
Object& Instantiate(const Template& t, Object* parent = nullptr, bool keepWorld = false);
Object& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Object* parent = nullptr);

// Field visitor that reads a component's fields from a template (see the header comment).
class TemplateReader {
public:
    TemplateReader(const Json& fields, std::string path, bool validateOnly);

    template <class T>
    void operator()(std::string_view name, T& field) {
        seen_.emplace_back(name);
        auto it = fields_->find(std::string(name));
        if (it == fields_->end()) return;
        Read(*it, field, Join(name));
    }

    // Called once the tree exists: resolves the $ref fields against the new root.
    void Resolve(Object& root);
    std::vector<std::function<void(Object&)>> TakeResolvers() { return std::move(resolvers_); }
    // Throws when the fields name a member the class does not declare.
    void CheckUnknown(std::string_view typeName) const;

    struct RefTarget {
        std::string target, component, path;
    };
    // Every $ref read so far (validated against the template tree at load).
    const std::vector<RefTarget>& refTargets() const { return refTargets_; }

private:
    std::string Join(std::string_view name) const { return path_ + "." + std::string(name); }
    [[noreturn]] static void Fail(const std::string& path, const std::string& what);
    static Object* FindPath(Object& root, const std::string& path);
    static Component* FindComponent(Object& o, std::string_view typeName);

    template <class T>
    void Read(const Json& j, T& out, const std::string& path);

    template <class T>
    static constexpr bool IsAssetPointer() {
        if constexpr (requires { typename T::element_type; }) {
            using E = std::remove_const_t<typename T::element_type>;
            return std::is_same_v<T, std::shared_ptr<const E>> && std::is_base_of_v<Asset, E>;
        } else {
            return false;
        }
    }
    template <class T>
    struct IsRef : std::false_type {};
    template <class U>
    struct IsRef<Ref<U>> : std::true_type {
        using type = U;
    };

    void CheckRef(const Json& j, const std::string& path) const;

    const Json* fields_;
    std::string path_;
    bool validateOnly_;
    std::vector<std::string> seen_;
    std::vector<std::function<void(Object&)>> resolvers_;
    std::vector<RefTarget> refTargets_;
};

template <class T>
void TemplateReader::Read(const Json& j, T& out, const std::string& path) {
    if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::type;
        if (j.is_null()) {
            out = Ref<U>();
            return;
        }
        CheckRef(j, path);
        std::string target = j["$ref"].template get<std::string>();
        std::string comp = j.contains("component") ? j["component"].template get<std::string>() : std::string();
        refTargets_.push_back({target, comp, path});
        if (validateOnly_) return;
        T* slot = &out;
        resolvers_.push_back([slot, target, comp, path](Object& root) {
            Object* o = FindPath(root, target);
            if (!o) Fail(path, "no object at \"" + target + "\"");
            if constexpr (std::is_same_v<U, Object>) {
                *slot = Ref<Object>(o);
            } else {
                U* found = nullptr;
                if (!comp.empty()) {
                    found = dynamic_cast<U*>(FindComponent(*o, comp));
                } else {
                    found = o->template Get<U>();
                }
                if (!found) Fail(path, "no matching component on \"" + target + "\"");
                *slot = Ref<U>(found);
            }
        });
    } else if constexpr (IsAssetPointer<T>()) {
        using E = std::remove_const_t<typename T::element_type>;
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_object() || !j.contains("$asset") || !j["$asset"].is_string() || j.size() != 1)
            Fail(path, "expected {\"$asset\": path}");
        auto asset = Resources::Load<E>(j["$asset"].template get<std::string>());
        if (!asset) Fail(path, "no asset of the right kind at \"" + j["$asset"].template get<std::string>() + "\"");
        out = std::move(asset);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
        constexpr size_t minN = std::is_same_v<T, Vector2> ? 2 : 3;
        constexpr size_t maxN = std::is_same_v<T, Color> ? 4 : minN;
        if (!j.is_array() || j.size() < minN || j.size() > maxN) Fail(path, "expected an array of numbers");
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Fail(path, "expected an array of numbers");
            v[i] = j[i].template get<float>();
        }
        if constexpr (std::is_same_v<T, Vector2>)
            out = Vector2(v[0], v[1]);
        else if constexpr (std::is_same_v<T, Vector3>)
            out = Vector3(v[0], v[1], v[2]);
        else
            out = Color(v[0], v[1], v[2], v[3]);
    } else if constexpr (detail::IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) Fail(path, "expected array");
        // Sized once, so the $ref slots recorded below stay valid.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], path + "[" + std::to_string(i) + "]");
    } else if constexpr (requires(T & t, TemplateReader & r) { t.Describe(r); }) {
        if (j.is_null()) {
            out = T{};
            return;
        }
        if (!j.is_object()) Fail(path, "expected object");
        TemplateReader nested(j, path, validateOnly_);
        out.Describe(nested);
        nested.CheckUnknown(path);
        for (auto& r : nested.resolvers_) resolvers_.push_back(std::move(r));
        for (auto& r : nested.refTargets_) refTargets_.push_back(std::move(r));
    } else if constexpr (std::is_enum_v<T> && EnumTraits<T>::registered) {
        // Assets are written by people: an enum with a name table takes its name as well as its number.
        if (j.is_string()) {
            const std::string& name = j.template get_ref<const std::string&>();
            auto v = EnumInfo<T>::Parse(name);
            if (!v) Fail(path, "no " + std::string(EnumInfo<T>::TypeName()) + " is named '" + name + "'");
            out = *v;
            return;
        }
        if (!j.is_number_integer()) Fail(path, "expected integer or name");
        try {
            detail::ReadValue(j, out, path);
        } catch (const JsonError& e) {
            Fail(path, e.what());
        }
    } else {
        try {
            detail::ReadValue(j, out, path);
        } catch (const JsonError& e) {
            Fail(path, e.what());
        }
    }
}

template <class T>
void Resources::RegisterSettings(std::string typeName) {
    static_assert(std::is_base_of_v<Settings, T>, "RegisterSettings: T must derive from qf::Settings");
    RegisterSettingsFactory(typeName, [](const Json& fields, const std::string& path) {
        auto s = std::make_shared<T>();
        TemplateReader reader(fields, path, false);
        if constexpr (requires(T & t, TemplateReader & r) { t.Describe(r); }) s->Describe(reader);
        reader.CheckUnknown(path);
        if (!reader.refTargets().empty()) throw JsonError(path + ": $ref is only allowed inside templates");
        return std::shared_ptr<Settings>(std::move(s));
    });
}

}  // namespace qf
