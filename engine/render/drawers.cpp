// Drawers: material slots and own copies, mesh holders, lines and trails.
#include "engine/render/drawers.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/effects.h"

namespace qf {

// ---- Drawer ----

Drawer::Drawer(const Drawer& o)
    : Component(o), castShadows(o.castShadows), receiveShadows(o.receiveShadows), materials_(o.materials_),
      own_(o.own_.size()), overrides_(o.overrides_) {
    // own_ starts as null slots of the same length, so only slots the original had made its own
    // get a fresh copy; the rest stay shared through materials_. own_ may be shorter than
    // materials_, because it grows only in OwnMaterial.
    for (size_t i = 0; i < o.own_.size(); ++i)
        if (o.own_[i]) {
            own_[i] = o.own_[i]->Copy();
            // The public getters read materials_, so the new copy has to stand there too, or this
            // drawer would still show the original's material.
            materials_[i] = own_[i];
        }
}

std::vector<std::shared_ptr<const Material>> Drawer::materials() const {
    return materials_;
}

std::shared_ptr<const Material> Drawer::material() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Drawer::SetMaterial(std::shared_ptr<const Material> m) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(m);
    // Without this, OwnMaterial(0) would go on returning the old copy, which is no longer the one
    // in materials_.
    if (!own_.empty()) own_[0].reset();
}

void Drawer::SetMaterials(std::vector<std::shared_ptr<const Material>> list) {
    materials_ = std::move(list);
    own_.clear();
}

// A negative index means slot 0, and both lists grow to reach the slot. With one material,
// OwnMaterial(2) leaves three slots: 0 as it was, 1 null and 2 a new empty material. Growing the
// lists later does not move the Material itself, so the returned reference stays good until its
// slot is assigned again.
Material& Drawer::OwnMaterial(int index) {
    const size_t i = static_cast<size_t>(std::max(0, index));
    if (materials_.size() <= i) materials_.resize(i + 1);
    if (own_.size() < materials_.size()) own_.resize(materials_.size());
    if (!own_[i]) {
        own_[i] = materials_[i] ? materials_[i]->Copy() : std::make_shared<Material>();
        materials_[i] = own_[i];
    }
    return *own_[i];
}

// Unlike OwnMaterial, a negative index is not taken as slot 0 here but answers false.
bool Drawer::HasOwnMaterial(int index) const {
    return index >= 0 && static_cast<size_t>(index) < own_.size() && own_[static_cast<size_t>(index)] != nullptr;
}

// ---- MeshHolder ----

MeshHolder::MeshHolder(const MeshHolder& o) : Component(o), mesh(o.mesh) {
    if (o.own_) {
        own_ = o.own_->Copy();
        // mesh and own_ must point at the same object, so that edits made through OwnMesh are what
        // readers of mesh see.
        mesh = own_;
    }
}

Mesh& MeshHolder::OwnMesh() {
    if (!own_) {
        own_ = mesh ? mesh->Copy() : std::make_shared<Mesh>();
        mesh = own_;
    }
    return *own_;
}

// ---- lines ----

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    // Relies on keys sorted by `at`; a t before the first or past the last key takes that key's
    // colour.
    if (t <= keys.front().at) return keys.front().color;
    if (t >= keys.back().at) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].at) {
            // Earlier keys have failed the test above, so t lies between keys i-1 and i. With keys
            // at 0 and 0.5, t = 0.25 gives 0.25 / 0.5, halfway between the two colours.
            float span = keys[i].at - keys[i - 1].at;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0 ? (t - keys[i - 1].at) / span : 1.0f);
        }
    // A NaN t fails each comparison above and ends here.
    return keys.back().color;
}

void LineDrawer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineDrawer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineDrawer: no point " + std::to_string(index) + " (of " + std::to_string(positionCount()) +
                     ")");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineDrawer::GetPosition(int index) const {
    // Answers a default Vector3 without the warning that SetPosition logs.
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

// ---- trails ----

void TrailDrawer::OnCreate() {
    if (!registered_) {
        registered_ = true;
        detail::RegisterTrail(*this);
    }
}

void TrailDrawer::Step(float dt) {
    // Ageing comes before laying, so a new point ends its first step at age 0. With time 0.5 and
    // steps of 0.25 it is dropped on the second step after that.
    for (auto& p : points_) p.age += dt;
    points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age >= time; }),
                  points_.end());
    // Tested after the ageing, so a trail that stops emitting still fades out instead of freezing.
    if (!emitting) return;
    const Vector3 here = object().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
}

}  // namespace qf
