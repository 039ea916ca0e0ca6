// Instantiate: copying an object tree, remapping its handles, and creating the copy.
#include "engine/base/errors.h"
#include "engine/object/world.h"

namespace qf {

using detail::World;

namespace {
// Walks the whole tree before anything is created, so one component without a clone function
// refuses the copy with no half-built tree to undo.
void CheckCopyable(const Object& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.GetComponentAt(i);
        if (!c.type().clone)
            throw InvalidOperationError("Instantiate: component " + c.typeName() + " of \"" + o.name() +
                                        "\" cannot be copied");
    }
    for (Object* ch : o.children()) CheckCopyable(*ch);
}

// Gathered across the recursion: `map` pairs originals with copies, and `components` lists the
// copies whose handles are rewritten afterwards.
struct CloneWork {
    RefRemap map;
    std::vector<Component*> components;
    Object* root = nullptr;  // the copy's root, as soon as it exists
};

Object& CloneTree(World& w, const Object& src, Object* parent, CloneWork& work) {
    Object& o = w.NewObject(src.name(), parent);
    // Only the outermost call has no parent. Recording the root at once lets the caller destroy
    // the partial tree if a later step throws.
    if (!parent) work.root = &o;
    o.SetTag(src.tag());
    o.SetLayer(src.layer());
    o.SetLocalPosition(src.localPosition());
    o.SetLocalRotation(src.localRotation());
    o.SetLocalScale(src.localScale());
    if (!src.activeOwn()) o.SetActive(false);  // no callbacks: nothing on it is created yet
    work.map.Add(src, o);
    for (int i = 0; i < src.componentCount(); ++i) {
        const Component& c = src.GetComponentAt(i);
        std::shared_ptr<Component> copy = c.type().clone(c);
        // Taken before the move below empties `copy`.
        Component* raw = copy.get();
        w.Attach(o, std::move(copy), c.type());
        work.map.Add(c, *raw);
        work.components.push_back(raw);
    }
    for (Object* ch : src.children()) CloneTree(w, *ch, &o, work);
    return o;
}
}  // namespace

namespace detail {

Object& InstantiateAndMap(const Object& original, Object* parent, bool keepWorld, const Component* find,
                          Component** found) {
    original.CheckAlive();
    if (parent) parent->CheckAlive();
    CheckCopyable(original);
    World& w = World::Get();
    // The copy is first built without a parent, so its local values alone would misplace it. With
    // the original at local (1,0,0) under a parent at (10,0,0), this reads (11,0,0) and the copy
    // is moved there.
    Vector3 wp = original.position();
    Quaternion wr = original.rotation();
    CloneWork work;
    Object* copy = nullptr;
    {
        // Holds creation callbacks back until the tree is placed and its handles are remapped.
        SuppressCreates held(w);
        try {
            copy = &CloneTree(w, original, nullptr, work);
            copy->SetName(original.name() + "(Clone)");
            copy->SetPosition(wp);
            copy->SetRotation(wr);
            if (parent) {
                copy->SetParent(parent, keepWorld);
                // Here the local pose wins over the world pose: local (1,0,0) under an unrotated,
                // unscaled parent at (5,0,0) ends at (6,0,0).
                if (!keepWorld) {
                    copy->SetLocalPosition(original.localPosition());
                    copy->SetLocalRotation(original.localRotation());
                }
            }
            // A separate pass, because a handle may point to an object that is cloned later than
            // its holder. Handles to things outside the tree are not in the map and stay as they
            // are.
            for (Component* c : work.components)
                if (c->type().remap) c->type().remap(*c, work.map);
        } catch (...) {
            // A copy that failed half-way (a component's copy threw) leaves nothing behind; nothing on it was
            // created, so no callback runs.
            if (work.root) w.DestroyTree(*work.root);
            throw;
        }
    }
    w.ComputeTreeFlags(*copy);
    // Looked up before the callbacks run, as those may destroy things. A component outside the
    // original tree gives null.
    if (find && found) {
        EngineObject* e = work.map.Find(find->handleIndex(), find->handleGeneration());
        *found = dynamic_cast<Component*>(e);
    }
    // OnCreate may destroy the copy, so a Ref is needed to notice it before the reference is
    // returned.
    Ref<Object> keep(copy);
    w.RunCreates(*copy);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *copy;
}

}  // namespace detail

Object& Instantiate(const Object& original) {
    return detail::InstantiateAndMap(original, nullptr, false, nullptr, nullptr);
}

Object& Instantiate(const Object& original, Object* parent, bool keepWorld) {
    return detail::InstantiateAndMap(original, parent, keepWorld, nullptr, nullptr);
}

Object& Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent) {
    World& w = World::Get();
    Object* copy = nullptr;
    {
        // Place before the creation callbacks run, so OnCreate sees the final placement.
        detail::SuppressCreates held(w);
        // The inner call reaches its own RunCreates while `held` is active, so the callbacks wait
        // for the one below.
        copy = &detail::InstantiateAndMap(original, parent, true, nullptr, nullptr);
        // World-space values, even when a parent is given.
        copy->SetPosition(position);
        copy->SetRotation(rotation);
    }
    Ref<Object> keep(copy);
    // Must stay outside the block above, after `held` has been released.
    w.RunCreates(*copy);
    if (!keep.alive()) throw MissingReferenceError("Instantiate: the copy was destroyed by its own creation");
    return *copy;
}
}  // namespace qf
