/*
 * Gives units and effects their look: materials by side, hit and blood effects, self-removal,
 * camera facing, ground shadows and spin. ApplySideLook drives the side change: MaterialChanger
 * reads the unit's group and either recolours its drawers or delegates to the MaterialChangeAction
 * components, after which the skinned mesh merger runs. HitVfx puts AutoDestroy on the effects it
 * spawns, so they remove themselves. The remaining components work on their own from engine
 * callbacks.
 */
#include "combat/vfx/visual_effects.h"

#include <string>

#include "combat/mesh/combine_mesh.h"
#include "combat/unit/character.h"
#include "core/config/quillfray_config.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

// ---------------------------------------------------------------- materials

void MaterialChangeAction::OnCreate() {
    // Has to run before the first Change, as these are the materials that id 0 puts back.
    if (auto* d = object().Get<qf::Drawer>()) _defaultMaterials = d->materials();
}

void MaterialChangeAction::Change(int id) {
    // Id 0 means the original look and the others are matched against groupId. With two groups, id
    // 3 is dropped here; an id that passes but matches no group also leaves the materials as they
    // are.
    if (id > static_cast<int>(materialGroup.size())) return;
    auto* drawer = object().Get<qf::Drawer>();
    if (drawer == nullptr) return;
    if (id == 0) {
        drawer->SetMaterials(_defaultMaterials);
        return;
    }
    for (const MaterialGroup& g : materialGroup) {
        if (g.groupId == id) {
            drawer->SetMaterials(g.materials);
            return;
        }
    }
}

void MaterialChanger::OnCreate() {
    // Both lists are rebuilt from the hierarchy as it stands now; drawers or actions added later
    // are not reached by ChangeMaterial.
    changeActions.clear();
    _renders.clear();
    for (qf::Object* o : ActiveHierarchy(object())) {
        for (auto* a : o->GetAll<MaterialChangeAction>()) changeActions.emplace_back(a);
        for (auto* d : o->GetAll<qf::Drawer>()) _renders.emplace_back(d);
    }
    if (auto* c = object().Get<Character>()) _character = qf::Ref<Character>(c);
}

void MaterialChanger::SyncMaterialWithGroup() {
    Character* c = _character.tryGet();
    if (c == nullptr) {
        qf::Log::Warning("MaterialChanger on \"" + object().name() + "\" has no unit to take the side from");
        return;
    }
    // The unit's group must be set before this call. _currentGroup records the side asked for,
    // even when no material was found for it.
    ChangeMaterial(c->group);
    _currentGroup = c->group;
}

void MaterialChanger::ChangeMaterial(int groupId) {
    // The sources are tried in a fixed order: individual actions, then the local overrides by
    // index, then the shared configuration. A non-empty overrides list never falls back to the
    // configuration, and a missing material leaves the drawers unchanged. Side 0 restores the
    // default look through the actions but picks the first entry of the overrides.
    if (useIndividualActions) {
        for (const auto& a : changeActions)
            if (MaterialChangeAction* action = a.tryGet()) action->Change(groupId);
        return;
    }
    std::shared_ptr<const qf::Material> material;
    if (!overrides.empty()) {
        if (groupId < 0 || static_cast<size_t>(groupId) >= overrides.size()) {
            // A side past the list would read outside it: treated as a side without a material.
            qf::Log::Error("can't find material for groupId: " + std::to_string(groupId));
            return;
        }
        material = overrides[static_cast<size_t>(groupId)];
        if (material == nullptr) {
            qf::Log::Warning("null material for groupId: " + std::to_string(groupId));
            return;
        }
    } else {
        material = QuillfrayConfig::GetMaterial(groupId);
        if (material == nullptr) {
            qf::Log::Error("can't find material for groupId: " + std::to_string(groupId));
            return;
        }
    }
    for (const auto& r : _renders)
        if (qf::Drawer* d = r.tryGet()) d->SetMaterial(material);
}

// ---------------------------------------------------------------- hit effects

qf::Vector3 HitVfx::HitPosition() const {
    if (const qf::Object* p = hitPoint.tryGet()) return p->position();
    return object().position();
}

void HitVfx::OnTriggerBegin(const qf::TriggerContact& contact) {
    OnHit(contact.otherObject.tryGet(), HitPosition());
}

void HitVfx::OnContactBegin(const qf::Contact& contact) {
    OnHit(contact.otherObject.tryGet(), HitPosition());
}

void HitVfx::OnHit(qf::Object* target, qf::Vector3 position) {
    // With autoDisable the first hit switches the component off below, and this check drops
    // further contacts until it is enabled again.
    if (!enabled()) return;
    const qf::Template* templ = nullptr;
    // The search goes up the parents, so touching a collider on a unit's limb counts as hitting
    // the unit. A unit hit without a hitCharacter template, or a target that is gone, falls
    // through to hitOther.
    if (hitCharacter != nullptr && target != nullptr && target->FindInParents<Character>(true) != nullptr) {
        templ = hitCharacter.get();
    } else if (hitOther != nullptr) {
        templ = hitOther.get();
    }
    if (templ != nullptr) {
        qf::Object& effect = qf::Instantiate(*templ, position, qf::Quaternion::identity());
        effect.AddComponent<AutoDestroy>();
    }
    if (autoDisable) SetEnabled(false);
}

// ---------------------------------------------------------------- blood decal

void BloodSplit::OnStart() {
    qf::Drawer* drawer = renderer.tryGet();
    if (drawer == nullptr) drawer = object().Get<qf::Drawer>();
    const int columns = atlasColumns > 0 ? atlasColumns : 1;
    if (drawer != nullptr) {
        qf::PropertyOverrides block;
        drawer->GetPropertyOverrides(block);
        const int k = qf::Random::Range(0, columns);
        // Shifts the texture to the chosen atlas column: with 4 columns, k = 2 gives an offset of
        // 0.5.
        block.SetFloatArray(kMainTexSt, {static_cast<float>(k) / static_cast<float>(columns), 0.0f, 1.0f, 1.0f});
        block.SetColor(kTintColor, color);
        drawer->SetPropertyOverrides(block);
    }
    object().SetRotation(qf::Quaternion::Euler(0, qf::Random::Range(0.0f, 360.0f), 0));
    object().SetLocalScale(qf::Vector3::zero());
    // The field itself is overwritten: an authored size of 2 ends up between 1.4 and 2.4. The
    // scale was set to zero above, so the tween spreads the stain from nothing.
    size = qf::Random::Range(0.7f * size, 1.2f * size);
    qf::Tweens::Scale(object(), qf::Vector3(size, 1, size), 0.3f);
}

// ---------------------------------------------------------------- self removal

void AutoDestroy::OnStart() {
    StartRoutine(CheckAndDestroy(), "CheckAndDestroy");
}

qf::Routine AutoDestroy::CheckAndDestroy() {
    for (;;) {
        // The child count is polled, first at start and then every kWait seconds, so the object
        // can outlive its last child by about one interval.
        if (object().childCount() == 0) {
            qf::Destroy(object());
            co_return;
        }
        co_await qf::WaitSeconds(kWait);
    }
}

void AutoDestroyByTime::OnStart() {
    StartRoutine(CheckAndDestroy(), "CheckAndDestroy");
}

qf::Routine AutoDestroyByTime::CheckAndDestroy() {
    co_await qf::WaitSeconds(time);
    qf::Destroy(object());
}

// ---------------------------------------------------------------- camera, shadow, spin

void AlignCamera::OnStart() {
    // An assigned camera is kept. The main camera is looked up only here, so if the camera goes
    // away later, the object simply keeps its last rotation.
    if (!faceToCamera.alive())
        if (qf::Camera* c = qf::Camera::Main()) faceToCamera = qf::Ref<qf::Camera>(c);
}

void AlignCamera::OnAfterUpdate() {
    qf::Camera* camera = faceToCamera.tryGet();
    if (camera == nullptr) return;
    const qf::Object& eye = camera->object();
    // The direction runs from the camera to the object, and its cross product with the camera's
    // right axis gives the up vector: (0, 0, 1) with (1, 0, 0) yields (0, 1, 0).
    qf::Vector3 d = (object().position() - eye.position()).normalized();
    qf::Vector3 u = qf::Vector3::Cross(d, eye.right());
    object().SetRotation(qf::Quaternion::LookRotation(d, u));
}

void ShadowCasting::OnUpdate() {
    qf::Object* s = shadow.tryGet();
    if (s == nullptr) return;
    qf::RayHit hit;
    // When the ray misses, the shadow stays visible where it last was.
    if (qf::Physics::CastRay(qf::Ray(object().position() + offset, qf::Vector3::down()), hit, kRayLength, target))
        s->SetPosition(hit.point + qf::Vector3(0, height, 0));
}

void Rotation::OnUpdate() {
    if (enable) object().Rotate(eulers, relativeTo);
}

void ApplySideLook(qf::Object& unitRoot) {
    // Materials are set before the merger runs, so it starts from the new side's look; keep this
    // order. A root lacking either component skips that step.
    if (auto* changer = unitRoot.Get<MaterialChanger>()) changer->SyncMaterialWithGroup();
    if (auto* merger = unitRoot.FindInChildren<CombineSkinnedMeshRoot>())
        if (merger->enabled()) merger->CombinGroups();
}
