#pragma once
// A drawing surface that spawns units of its template: the paid spawn, the unpaid spawn and the single spawn that
// refuses an occupied spot. T is the component a spawn yields (found on the new instance's root).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/layer_mask.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

class Character;

namespace draw_detail {
// The shader property id of "_BaseColor".
int32_t BaseColorId();
// The first object of the unit: recolour by side, then merge its skinned parts.
void AfterSpawn(qf::Object& unit);
// The union of the solid colliders' bounds of the object and its active descendants.
qf::Bounds BoundsOf(const qf::Object& object);
// The primary pointer went down this frame / is held.
bool PointerPressed();
bool PointerHeld();
// A ray through the pointer from the main camera; false without a main camera.
bool PointerRay(qf::Ray& ray);
// Scales, places and colours the indicator after a single spawn's overlap test.
void RefreshIndicator(qf::Object* indicator, const qf::Bounds& bounds, bool overlapping);
// Takes an instance of `t` from "SoldierPool".
qf::Object* TakeFromSoldierPool(const qf::Template& t, qf::Vector3 position, qf::Quaternion rotation,
                                qf::Object* parent);
}  // namespace draw_detail

template <class T>
class BaseDrawCanvas : public qf::Component {
public:
    // What a finished drawing does with a unit; nothing creates one (the spawn does the same itself).
    class IAfterDrawAction {
    public:
        virtual ~IAfterDrawAction() = default;
        virtual void AfterDraw(Character& unit) = 0;
    };

    qf::LayerMask canvasLayer;
    qf::LayerMask prefabLayer;
    std::shared_ptr<const qf::Template> prefab;
    qf::Ref<qf::Object> instanceParent;
    qf::Vector3 rotation;
    bool autoGenerate = false;
    qf::Ref<qf::Object> indicator;

    template <class V>
    void Describe(V& v) {
        v("canvasLayer", canvasLayer);
        v("prefabLayer", prefabLayer);
        v("prefab", prefab);
        v("instanceParent", instanceParent);
        v("rotation", rotation);
        v("autoGenerate", autoGenerate);
        v("indicator", indicator);
    }

    // ---- spawns ----
    // The single spawn: null without a template or when the template's bounds at p overlap anything on prefabLayer.
    T* Generate(qf::Vector3 position) {
        if (!prefab) return nullptr;
        if (prefab.get() != _lastPrefab.get() || !_boundInitiated) {
            qf::Object& probe = qf::Instantiate(*prefab, qf::Vector3::zero(), RotationQ());
            T* probeUnit = probe.Get<T>();
            _lastBounds = probeUnit ? GetObjectBounds(*probeUnit) : draw_detail::BoundsOf(probe);
            _probeOffset = _lastBounds.center;
            qf::DestroyNow(probe);
            _lastPrefab = prefab;
            _boundInitiated = true;
        }
        SetLastBoundsPos(position);
        // The test box also covers the template's own place at the spot, so that a unit standing there is found
        // even when the box was moved up (the battle canvas lifts it by 5 units).
        qf::Bounds test = _lastBounds;
        test.Encapsulate(qf::Bounds(position + _probeOffset, _lastBounds.size()));
        int hits = qf::Physics::OverlapBox(test.center, test.extents, _buf, RotationQ(), prefabLayer.value);
        _overlapping = hits > 0;
        if (_overlapping) return nullptr;
        return DirectGenerateByPos(position);
    }
    T* Generate(const qf::RayHit& hit) { return Generate(hit.point); }
    // Ray cast against canvasLayer up to 10000, triggers skipped; null on a miss.
    T* Generate(const qf::Ray& ray) {
        qf::RayHit hit;
        if (!qf::Physics::CastRay(ray, hit, 10000, canvasLayer.value, qf::QueryTriggers::Skip)) return nullptr;
        return Generate(hit);
    }

    // The paid spawn.
    T* DirectGenerateByPos(qf::Vector3 p) {
        if (!prefab) return nullptr;
        qf::Vector3 q = GetGenerationPosition(p);
        if (!ConsumeInk(q)) return nullptr;
        qf::Object* o = draw_detail::TakeFromSoldierPool(*prefab, q, RotationQ(), instanceParent.tryGet());
        T* unit = o ? o->Get<T>() : nullptr;
        if (!unit) return nullptr;
        qf::Ref<T> keep(unit);
        OnGenerated(*unit);
        for (auto& e : std::vector<GeneratedEntry>(GeneratedEvent))
            if (keep.alive()) e.fn(*unit);
        if (!keep.alive()) return nullptr;
        draw_detail::AfterSpawn(unit->object());
        return unit;
    }

    // ---- overridable steps, in slot order ----
    virtual void SetLastBoundsPos(qf::Vector3 pos) { _lastBounds.center = pos; }
    // Spawns without ink, overlap test or drop-in.
    virtual T* GenerateStandbyCharacterByPos(qf::Vector3 position) {
        if (!prefab) return nullptr;
        qf::Object* o = draw_detail::TakeFromSoldierPool(*prefab, position, RotationQ(), instanceParent.tryGet());
        return o ? o->Get<T>() : nullptr;
    }
    virtual bool ConsumeInk(qf::Vector3 /*position*/) { return true; }
    virtual qf::Vector3 GetGenerationPosition(qf::Vector3 position) { return position; }
    virtual void OnGenerated(T& /*obj*/) {}
    virtual qf::Bounds GetObjectBounds(T& obj) { return draw_detail::BoundsOf(obj.object()); }

    // ---- GeneratedEvent: run after every paid spawn ----
    int AddGenerated(std::function<void(T&)> fn) {
        GeneratedEvent.push_back({nextToken_, std::move(fn)});
        return nextToken_++;
    }
    void RemoveGenerated(int token) {
        std::erase_if(GeneratedEvent, [&](const GeneratedEntry& e) { return e.token == token; });
    }

    // The last single spawn's overlap test and box.
    bool overlapping() const { return _overlapping; }
    const qf::Bounds& lastBounds() const { return _lastBounds; }

    void OnStart() override {}
    // autoGenerate canvases place units themselves while the pointer is held.
    void OnUpdate() override { SelfPlacement(); }
    void OnDisabled() override {
        if (qf::Object* i = indicator.tryGet()) i->SetActive(false);
    }

protected:
    qf::Quaternion RotationQ() const { return qf::Quaternion::Euler(rotation.x, rotation.y, rotation.z); }

    void SelfPlacement();

    struct GeneratedEntry {
        int token;
        std::function<void(T&)> fn;
    };
    std::vector<GeneratedEntry> GeneratedEvent;
    std::shared_ptr<const qf::Template> _lastPrefab;
    bool _boundInitiated = false;
    qf::Bounds _lastBounds;
    qf::Vector3 _probeOffset;  // the probed bounds' centre relative to the spawn point
    std::array<qf::Ref<qf::Collider>, 1> _buf;
    bool _overlapping = false;
    int nextToken_ = 1;
};

// Recolours a unit by side and merges its skinned parts, as every spawn does.
class AfterCharacterDraw : public BaseDrawCanvas<Character>::IAfterDrawAction {
public:
    void AfterDraw(Character& unit) override;
};

template <class T>
void BaseDrawCanvas<T>::SelfPlacement() {
    if (!autoGenerate) return;
    if (draw_detail::PointerPressed()) draw_detail::RefreshIndicator(indicator.tryGet(), _lastBounds, _overlapping);
    if (draw_detail::PointerHeld()) {
        qf::Ray ray;
        if (draw_detail::PointerRay(ray)) Generate(ray);
        draw_detail::RefreshIndicator(indicator.tryGet(), _lastBounds, _overlapping);
    } else if (qf::Object* i = indicator.tryGet()) {
        i->SetActive(false);
    }
}
