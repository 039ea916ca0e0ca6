#pragma once
// Small components that give units and their effects their look: side materials, hit effects, blood decals,
// self-removing effect objects, billboards, blob shadows and constant spins.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/physics/contacts.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"

class Character;

// Changes one renderer's materials by side: side 0 restores the template's own, another side takes the materials
// listed for it.
class MaterialChangeAction : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MaterialChangeAction";
    struct MaterialGroup {
        int32_t groupId = 0;
        std::vector<std::shared_ptr<const qf::Material>> materials;
        template <class V>
        void Describe(V& v) {
            v("groupId", groupId);
            v("materials", materials);
        }
    };
    std::vector<MaterialGroup> materialGroup;
    template <class V>
    void Describe(V& v) {
        v("materialGroup", materialGroup);
    }

    void OnCreate() override;
    void Change(int id);

private:
    std::vector<std::shared_ptr<const qf::Material>> _defaultMaterials;
};

// Puts the side's material on a unit's renderers (gathered once, when the component is created).
class MaterialChanger : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "MaterialChanger";
    std::vector<std::shared_ptr<const qf::Material>> overrides;
    bool useIndividualActions = false;
    template <class V>
    void Describe(V& v) {
        v("overrides", overrides);
        v("useIndividualActions", useIndividualActions);
    }

    void OnCreate() override;
    void SyncMaterialWithGroup();
    void ChangeMaterial(int groupId);
    int currentGroup() const { return _currentGroup; }

private:
    std::vector<qf::Ref<MaterialChangeAction>> changeActions;
    qf::Ref<Character> _character;
    int32_t _currentGroup = 0;
    std::vector<qf::Ref<qf::Drawer>> _renders;
};

// Leaves a hit effect where a weapon or bullet touches something.
class HitVfx : public qf::Component, public qf::ITriggerBegin, public qf::IContactBegin {
public:
    static constexpr std::string_view kTypeName = "HitVfx";
    std::shared_ptr<const qf::Template> hitCharacter;
    std::shared_ptr<const qf::Template> hitOther;
    bool autoDisable = false;
    qf::Ref<qf::Object> hitPoint;
    template <class V>
    void Describe(V& v) {
        v("hitCharacter", hitCharacter);
        v("hitOther", hitOther);
        v("autoDisable", autoDisable);
        v("hitPoint", hitPoint);
    }

    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnContactBegin(const qf::Contact& contact) override;
    void OnHit(qf::Object* target, qf::Vector3 position);

private:
    qf::Vector3 HitPosition() const;
};

// The blood decal: picks one picture of its atlas, takes its tint, turns to a random yaw and grows in, once per
// object life (a pooled decal keeps its first look).
class BloodSplit : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "BloodSplit";
    static constexpr std::string_view kTintColor = "_TintColor";
    static constexpr std::string_view kMainTexSt = "_MainTex_ST";
    qf::Color color = qf::Color::white();
    float size = 1;
    qf::Ref<qf::Drawer> renderer;
    int32_t atlasColumns = 1;
    template <class V>
    void Describe(V& v) {
        v("color", color);
        v("size", size);
        v("renderer", renderer);
        v("atlasColumns", atlasColumns);
    }
    void OnStart() override;
};

// Destroys its object once it has no child left (checked at once, then every 0.5 s).
class AutoDestroy : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AutoDestroy";
    static constexpr float kWait = 0.5f;
    void OnStart() override;
    qf::Routine CheckAndDestroy();
};

// Destroys its object `time` seconds after it first runs.
class AutoDestroyByTime : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AutoDestroyByTime";
    float time = 0.5f;
    template <class V>
    void Describe(V& v) {
        v("time", time);
    }
    void OnStart() override;
    qf::Routine CheckAndDestroy();
};

// A billboard facing the camera (the main camera unless set).
class AlignCamera : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AlignCamera";
    qf::Ref<qf::Camera> faceToCamera;
    template <class V>
    void Describe(V& v) {
        v("faceToCamera", faceToCamera);
    }
    void OnStart() override;
    void OnAfterUpdate() override;
};

// Keeps a blob shadow on the ground below the object.
class ShadowCasting : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ShadowCasting";
    static constexpr float kRayLength = 1000;
    qf::Ref<qf::Object> shadow;
    qf::Vector3 offset;
    float height = 0;
    uint32_t target = 0;
    template <class V>
    void Describe(V& v) {
        v("shadow", shadow);
        v("offset", offset);
        v("height", height);
        v("target", target);
    }
    void OnUpdate() override;
};

// A constant turn applied every frame (degrees per frame).
class Rotation : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "Rotation";
    qf::Vector3 eulers{0, 1, 0};
    qf::Space relativeTo = qf::Space::Self;
    bool enable = true;
    template <class V>
    void Describe(V& v) {
        v("eulers", eulers);
        v("enable", enable);
    }
    void OnUpdate() override;
};

// A freshly spawned unit's look for its side: its MaterialChanger recolours it, then the first active
// CombineSkinnedMeshRoot on it or below merges (or shows) that side's skinned parts.
void ApplySideLook(qf::Object& unitRoot);
