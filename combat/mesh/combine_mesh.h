#pragma once
// Run-time mesh merging: the static meshes of an obstacle block into one mesh with one packed texture, and a unit's
// skinned body parts into one skinned mesh per material with the parts' textures packed into an atlas.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/drawers.h"

// Merges every mesh below (and on) its object into one mesh with one 1024 x 1024 texture on its object.
class CombineMeshesRoot : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CombineMeshesRoot";
    static constexpr int kAtlasSize = 1024;
    static constexpr int kPadding = 10;

    qf::Ref<qf::MeshHolder> rootMeshFilter;
    template <class V>
    void Describe(V& v) {
        v("rootMeshFilter", rootMeshFilter);
    }

    // A part is an active object below (or on) the root with a mesh holder, a mesh drawer and a "_MainTex"
    // texture on the drawer's material; parts lacking one of them are left out and keep their components. The
    // parts' holders and drawers are destroyed at the end of the frame; the children keep their objects.
    void Combining();
};

// Merges the active skinned parts of a unit that share a material into one "Skin_<material>" child per material.
// A unit is merged once per side: a later call for a side it was merged for shows that side's children again and
// hides the others, so a pooled unit looks the same after every spawn and does not grow.
class CombineSkinnedMeshRoot : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CombineSkinnedMeshRoot";

    std::vector<qf::Ref<qf::SkinnedMeshDrawer>> orginalMeshRenderers;
    template <class V>
    void Describe(V& v) {
        v("orginalMeshRenderers", orginalMeshRenderers);
    }
    CombineSkinnedMeshRoot() = default;
    // A copy of a merged unit starts unmerged (its own parts are found again at its first call).
    CombineSkinnedMeshRoot(const CombineSkinnedMeshRoot& o) : qf::Component(o) {}

    // The side is the group of the unit (Character) on this object or above it; 0 without one.
    void CombinGroups();
    // The same for an explicit side.
    void CombinGroups(int side);
    void Combining(qf::Object& root, const std::vector<qf::SkinnedMeshDrawer*>& orginalSkins);

    // Smallest power of two strictly greater than `into`, at least 2 and at most 1024.
    static int Get2Pow(int into);

    // The merged children made for `side` (empty before its first merge).
    std::vector<qf::Object*> mergedFor(int side) const;

private:
    std::map<int, std::vector<qf::Ref<qf::Object>>> merged_;
};

// Marks a hierarchy the renderer may batch statically (it adds the engine's StaticBatch marker when it first runs).
class StaticBatchingRoot : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "StaticBatchingRoot";
    void OnStart() override;
};

// This object and its active descendants, depth-first in sibling order.
std::vector<qf::Object*> ActiveHierarchy(qf::Object& root);
