#pragma once
// Drawers: components that say how an object looks. They hold plain data (materials, overrides, meshes, sprites,
// line points, trail points) that the desktop renderer reads; headless, tests read the same data.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum_info.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/render/mesh.h"
#include "engine/render/property_overrides.h"

namespace qf {

// Base of everything drawn: materials (shared, or this drawer's own copies), overrides and shadow flags.
class Drawer : public Component {
public:
    bool castShadows = true;
    bool receiveShadows = true;

    template <class V>
    void Describe(V& v) {
        v("materials", materials_);
        v("castShadows", castShadows);
        v("receiveShadows", receiveShadows);
    }

    Drawer() = default;
    // A copy gets its own copies of the original's own materials (never shares one it could change).
    Drawer(const Drawer& o);

    // The materials in slot order (own copies where made), copied out.
    std::vector<std::shared_ptr<const Material>> materials() const;
    // Slot 0 or null.
    std::shared_ptr<const Material> material() const;
    // Assigns slot 0 (shared, not copied) and drops the own copy of that slot.
    void SetMaterial(std::shared_ptr<const Material> m);
    // Assigns every slot (shared) and drops every own copy.
    void SetMaterials(std::vector<std::shared_ptr<const Material>> list);
    // This drawer's own copy of slot `index`, made at the first call (name and properties kept) and returned
    // again afterwards. A slot without a material gets a new empty one.
    Material& OwnMaterial(int index = 0);
    bool HasOwnMaterial(int index = 0) const;

    PropertyOverrides& overrides() { return overrides_; }
    const PropertyOverrides& overrides() const { return overrides_; }
    void GetPropertyOverrides(PropertyOverrides& out) const { out = overrides_; }
    void SetPropertyOverrides(const PropertyOverrides& in) { overrides_ = in; }

private:
    std::vector<std::shared_ptr<const Material>> materials_;
    std::vector<std::shared_ptr<Material>> own_;  // parallel to materials_, null where shared
    PropertyOverrides overrides_;
};

// Holds the mesh a MeshDrawer draws.
class MeshHolder : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    template <class V>
    void Describe(V& v) {
        v("mesh", mesh);
    }
    MeshHolder() = default;
    MeshHolder(const MeshHolder& o);
    // This holder's own copy of the mesh, made once (an empty mesh when it has none).
    Mesh& OwnMesh();
    bool hasOwnMesh() const { return own_ != nullptr; }
    void SetMesh(std::shared_ptr<const Mesh> m) {
        mesh = std::move(m);
        own_.reset();
    }

private:
    std::shared_ptr<Mesh> own_;
};

// Draws the MeshHolder's mesh on this object, one material per sub-mesh.
class MeshDrawer : public Drawer {};

// Draws a mesh deformed by bone objects (`bones[i]` moves the vertices weighted to bone i).
class SkinnedMeshDrawer : public Drawer {
public:
    std::shared_ptr<const Mesh> mesh;
    std::vector<Ref<Object>> bones;
    Ref<Object> rootBone;
    template <class V>
    void Describe(V& v) {
        Drawer::Describe(v);
        v("mesh", mesh);
        v("bones", bones);
        v("rootBone", rootBone);
    }
};

// One sprite of an atlas, tinted.
class SpriteDrawer : public Drawer {
public:
    std::shared_ptr<const SpriteAtlas> atlas;
    std::string sprite;
    Color color = Color::white();
    template <class V>
    void Describe(V& v) {
        Drawer::Describe(v);
        v("atlas", atlas);
        v("sprite", sprite);
        v("color", color);
    }
};

enum class LineTextureMode { Stretch = 0, Tile = 1 };

// A colour gradient of keys at 0..1; sampled linearly, clamped at the ends.
struct ColorGradient {
    struct Key {
        float at = 0;
        Color color;
    };
    std::vector<Key> keys{{0, Color::white()}, {1, Color::white()}};
    Color Evaluate(float t) const;
};

// A polyline through points, with widths and colours from start to end.
class LineDrawer : public Drawer {
public:
    float startWidth = 1;
    float endWidth = 1;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    bool worldSpace = true;
    ColorGradient gradient;
    template <class V>
    void Describe(V& v) {
        Drawer::Describe(v);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("textureMode", textureMode);
        v("worldSpace", worldSpace);
        v("positions", positions_);
    }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are zero; extra points are dropped.
    void SetPositionCount(int count);
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    // Ignored (with a warning) outside 0..positionCount-1.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }
    // The gradient's end keys.
    Color startColor() const { return gradient.keys.front().color; }
    Color endColor() const { return gradient.keys.back().color; }
    void SetStartColor(Color c) { gradient.keys.front().color = c; }
    void SetEndColor(Color c) { gradient.keys.back().color = c; }

private:
    std::vector<Vector3> positions_;
};

// A ribbon left behind a moving object: points sampled in the effects phase while the object is active, each
// dropped `time` seconds after it was laid.
class TrailDrawer : public Drawer {
public:
    float time = 0.5f;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.1f;
    bool emitting = true;
    template <class V>
    void Describe(V& v) {
        Drawer::Describe(v);
        v("time", time);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
    }

    struct Point {
        Vector3 position;
        float age = 0;
    };
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Drops every point (a pooled bullet reused elsewhere draws no streak back to its old place).
    void Clear() { points_.clear(); }

    void OnCreate() override;
    // One effects-phase step.
    void Step(float dt);

private:
    std::vector<Point> points_;
    bool registered_ = false;
};

// Marks a subtree the desktop renderer may batch; nothing happens headless.
class StaticBatch : public Component {};

}  // namespace qf

QF_ENUM_NAMES(qf::LineTextureMode, "LineTextureMode", {qf::LineTextureMode::Stretch, "Stretch"},
              {qf::LineTextureMode::Tile, "Tile"});
