// Object accessors, hierarchy, lookups, layers and the free Destroy calls.
#include <array>

#include "engine/base/errors.h"
#include "engine/object/world.h"

namespace qf {

using detail::World;

namespace {
// Guards both the index into the name array and the shift in Bit, where a negative count or one of
// 32 and up is undefined.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount)
        throw ArgumentError("layer " + std::to_string(layer) + " is outside 0.." + std::to_string(Layers::kCount - 1));
}
}  // namespace

// ======================= Object =======================

Object::Object(PrivateTag, std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

Object& Object::Create(std::string name) {
    return World::Get().NewObject(std::move(name), nullptr);
}

Object& Object::Create(std::string name, Object& parent) {
    // Checked before the world is asked for anything, so a destroyed parent throws and no object
    // is created.
    parent.CheckAlive();
    return World::Get().NewObject(std::move(name), &parent);
}

const std::string& Object::name() const {
    CheckAlive();
    return name_;
}
void Object::SetName(std::string name) {
    CheckAlive();
    name_ = std::move(name);
}
const std::string& Object::tag() const {
    CheckAlive();
    return tag_;
}
void Object::SetTag(std::string tag) {
    CheckAlive();
    tag_ = std::move(tag);
}
bool Object::CompareTag(std::string_view tag) const {
    CheckAlive();
    return tag_ == tag;
}
int Object::layer() const {
    CheckAlive();
    return layer_;
}
void Object::SetLayer(int layer) {
    CheckAlive();
    CheckLayer(layer);
    // Setting the same layer again leaves the stamp alone, so caches keyed on it stay valid.
    if (layer_ == layer) return;
    layer_ = layer;
    Touch();
}

bool Object::activeOwn() const {
    CheckAlive();
    return activeOwn_;
}
bool Object::activeInTree() const {
    CheckAlive();
    // A stored flag, not a walk up the parents, so it is cheap to read but must be kept current
    // whenever activity changes.
    return activeInTree_;
}
void Object::SetActive(bool value) {
    CheckAlive();
    World::Get().SetActive(*this, value);
}
bool Object::pendingDestroy() const {
    // Does not call CheckAlive: a destroyed object answers false here instead of throwing.
    return !destroyed() && destroyRequested_;
}
bool Object::survivesLoads() const {
    CheckAlive();
    return survive_;
}

// ---- hierarchy ----

Object* Object::parent() const {
    CheckAlive();
    return parent_;
}
Object& Object::root() {
    CheckAlive();
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}
int Object::childCount() const {
    CheckAlive();
    return static_cast<int>(children_.size());
}
Object& Object::GetChild(int index) const {
    CheckAlive();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw ArgumentError("child index " + std::to_string(index) + " is out of range for \"" + name_ + "\"");
    return *children_[static_cast<size_t>(index)];
}
// Refers to the live list, not a copy. SetSiblingIndex on a child erases and inserts in it, which
// invalidates iterators of a loop still running over it.
const std::vector<Object*>& Object::children() const {
    CheckAlive();
    return children_;
}
// Compares addresses only, so `ancestor` itself is not checked for being alive.
bool Object::IsUnder(const Object& ancestor) const {
    CheckAlive();
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

int Object::siblingIndex() const {
    CheckAlive();
    if (!parent_) {
        // Roots: their order among the roots in creation order.
        int i = 0;
        // Linear in the number of world objects. With A (root), B (child of A) and C (root) in
        // creation order, C passes A, skips B and gets 1.
        for (auto& o : World::Get().objects) {
            if (o.get() == this) return i;
            if (!o->destroyed() && !o->parent_) ++i;
        }
        return 0;
    }
    auto& s = parent_->children_;
    // Relies on every child being listed in its parent's children_; an absent one would yield the
    // list's size.
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Has no effect on a root, whose order follows creation.
void Object::SetSiblingIndex(int index) {
    CheckAlive();
    if (!parent_) return;
    auto& s = parent_->children_;
    // Taken out first, so `index` counts positions among the remaining siblings. Moving A to 2 in
    // [A, B, C] leaves [B, C], then inserts at the end: [B, C, A].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Negative values become 0 and large ones the end; MoveToLast depends on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++detail::HierarchyCounter();
}
void Object::MoveToFirst() {
    SetSiblingIndex(0);
}
void Object::MoveToLast() {
    SetSiblingIndex(INT32_MAX);
}

// Resolves one name per level without backtracking: if two children are called "A" and only the
// second has a "B", "A/B" gives null.
Object* Object::Find(std::string_view path) const {
    CheckAlive();
    if (path.empty()) return nullptr;
    const Object* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        // A leading, doubled or trailing slash yields an empty part, which matches only a child
        // with an empty name.
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Object* next = nullptr;
        for (Object* ch : cur->children_)
            if (ch->name_ == part) {
                next = ch;
                break;
            }
        // Null when no child matched, which ends the loop and becomes the result.
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(cur);
}

// ---- components ----

void Object::AttachComponent(std::shared_ptr<Component> c, const ComponentType& type) {
    World::Get().Attach(*this, std::move(c), type);
}

// Destroyed components can still sit in components_, so its size would be too high. GetComponentAt
// skips them the same way, which keeps the count and the indexes in step.
int Object::componentCount() const {
    CheckAlive();
    int n = 0;
    for (auto& c : components_)
        if (!c->destroyed()) ++n;
    return n;
}

Component& Object::GetComponentAt(int index) const {
    CheckAlive();
    int n = 0;
    for (auto& c : components_) {
        if (c->destroyed()) continue;
        // n advances on live components only. A negative index never matches and ends in the throw
        // below.
        if (n++ == index) return *c;
    }
    throw ArgumentError("component index " + std::to_string(index) + " is out of range for \"" + name_ + "\"");
}

Object* Object::FindWithTag(std::string_view tag) {
    Object* found = nullptr;
    detail::ForEachActiveObject([&](Object& o) {
        if (o.tag_ == tag) found = &o;
        // Returning false stops the walk, so the earliest created match wins.
        return found == nullptr;
    });
    return found;
}
std::vector<Object*> Object::FindAllWithTag(std::string_view tag) {
    std::vector<Object*> out;
    detail::ForEachActiveObject([&](Object& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}
Object* Object::FindNamed(std::string_view name) {
    Object* found = nullptr;
    detail::ForEachActiveObject([&](Object& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// ======================= layers =======================

namespace {
// Built on first use, so it is ready even for calls made during static initialisation elsewhere.
// Layers past 0 start with empty names.
std::array<std::string, Layers::kCount>& LayerNames() {
    static std::array<std::string, Layers::kCount> names = {"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = LayerNames();
    // When several layers share a name, the lowest one is returned.
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) {
    CheckLayer(layer);
    return LayerNames()[static_cast<size_t>(layer)];
}
// Does not check for duplicates. An empty name makes the layer unnamed again.
void Layers::SetName(int layer, std::string name) {
    CheckLayer(layer);
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}
uint32_t Layers::Bit(int layer) {
    CheckLayer(layer);
    // The unsigned 1 keeps layer 31 valid: it gives 0x80000000.
    return 1u << layer;
}
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // NameToLayer returns -1 or 0..31, so this test alone keeps the shift in range.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}
void Layers::ResetNames() {
    LayerNames() = {};
    LayerNames()[0] = "Default";
}

std::string ToText(const Object& object) {
    // Tested first because name() throws on a destroyed object, and printing one must not.
    return object.destroyed() ? std::string() : object.name();
}
std::string ToText(const Object* object) {
    return object ? ToText(*object) : std::string();
}

void Destroy(Object& object) {
    World::Get().Destroy(object);
    // Raised on every call that returns from the world, including a repeated one that is otherwise
    // ignored.
    ++detail::HierarchyCounter();  // pending destruction counts as gone for tree-order caches
}
void Destroy(Component& component) {
    World::Get().Destroy(component);
    ++detail::HierarchyCounter();
}
// Leaves the hierarchy counter to the world, unlike Destroy, which raises it here because the
// removal itself comes later.
void DestroyNow(Object& object) {
    World::Get().DestroyNow(object);
}
void DestroyNow(Component& component) {
    World::Get().DestroyNow(component);
}

}  // namespace qf
