/*
 * Turns many drawn meshes into few, in two independent ways that share the hierarchy walk and the
 * "_MainTex" texture slot. The static merge packs the parts' textures into one atlas, rewrites
 * each part's UVs into its atlas rectangle, bakes its transform and destroys the source
 * components. The skinned merge groups drawers by material name, builds one child per group and
 * only switches the sources off, since another side may need them again. In both, textures,
 * rectangles and UV lists are matched by index, so they must be filled in the same order.
 */
#include "combat/mesh/combine_mesh.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/render/texture.h"
#include "engine/render/texture_packer.h"

namespace {

constexpr std::string_view kMainTex = "_MainTex";

// Adds a parent before its children. An inactive object ends the descent, so active objects below
// it are left out too.
void Walk(qf::Object& o, std::vector<qf::Object*>& out) {
    if (!o.activeOwn()) return;
    out.push_back(&o);
    for (qf::Object* c : o.children()) Walk(*c, out);
}

}  // namespace

std::vector<qf::Object*> ActiveHierarchy(qf::Object& root) {
    std::vector<qf::Object*> out;
    if (!root.activeOwn()) {
        // The root itself counts even when switched off; its inactive children do not.
        out.push_back(&root);
        for (qf::Object* c : root.children()) Walk(*c, out);
        return out;
    }
    Walk(root, out);
    return out;
}

// ---------------------------------------------------------------- obstacle block

void CombineMeshesRoot::Combining() {
    qf::Object& self = object();
    struct PartInfo {
        qf::Object* object;
        qf::MeshHolder* holder;
        qf::MeshDrawer* drawer;
        std::shared_ptr<const qf::Material> material;
        // Owns the readable texture while the packer works on raw pointers to it.
        std::shared_ptr<qf::Texture> copy;
    };
    // Holder, drawer and texture are paired by the object that carries them, so one incomplete part cannot shift
    // the pairing of the others.
    std::vector<PartInfo> parts;
    for (qf::Object* o : ActiveHierarchy(self)) {
        auto* drawer = o->Get<qf::MeshDrawer>();
        auto* holder = o->Get<qf::MeshHolder>();
        if (drawer == nullptr || holder == nullptr || holder->mesh == nullptr) continue;
        auto material = drawer->material();
        if (material == nullptr) continue;
        auto texture = material->GetTextureObject(kMainTex);
        if (texture == nullptr) {
            qf::Log::Warning("mesh merge: \"" + o->name() + "\" has no main texture and is left as it is");
            continue;
        }
        parts.push_back({o, holder, drawer, material, texture->ReadableCopy()});
    }
    // With nothing to merge the root is left untouched: no components are added and it is not
    // switched on.
    if (parts.empty()) return;

    auto* rootDrawer = self.Get<qf::MeshDrawer>();
    if (rootDrawer == nullptr) rootDrawer = &self.AddComponent<qf::MeshDrawer>();
    // The first part in hierarchy order supplies the material for the whole merge. It is copied
    // because the atlas is about to replace its main texture, and other objects may use the same
    // material.
    auto material = parts.front().material->Copy();
    auto atlas = std::make_shared<qf::Texture>(kAtlasSize, kAtlasSize);

    std::vector<const qf::Texture*> textures;
    textures.reserve(parts.size());
    for (const PartInfo& p : parts) textures.push_back(p.copy.get());
    // One rectangle is expected per texture, in input order; the loop below relies on that when it
    // pairs rects[i] with parts[i].
    std::vector<qf::Rect> rects = qf::TexturePacker::Pack(*atlas, textures, kPadding, kAtlasSize);
    material->SetTexture(kMainTex, std::shared_ptr<const qf::Texture>(atlas));

    // Each part's matrix takes it from its own space into the root's (its rotation and scale included), so the
    // merged mesh, drawn with the root's transform, shows every part where it was.
    const qf::Matrix4x4 toRoot = self.worldToLocalMatrix();
    std::vector<qf::Mesh::Part> entries;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PartInfo& p = parts[i];
        const qf::Rect r = rects[i];
        // The UVs are changed on a copy, so other holders of the same mesh keep theirs.
        auto mesh = p.holder->mesh->Copy();
        std::vector<qf::Vector2> uv = mesh->uv();
        // Maps the part's 0..1 range onto its rectangle: with r.x 0.5 and r.width 0.25, a t.x of
        // 0.4 becomes 0.6. A UV outside 0..1 lands outside the rectangle, so a tiling texture does
        // not survive the merge.
        for (qf::Vector2& t : uv) t = {r.x + t.x * r.width, r.y + t.y * r.height};
        mesh->SetUVs(std::move(uv));
        // Each submesh is its own entry with the same matrix. The matrix on the right applies
        // first: with both unrotated and unscaled, a part at x 12 under a root at x 10 has its
        // origin at x 2 in the merged mesh.
        for (int s = 0; s < mesh->subMeshCount(); ++s)
            entries.push_back({mesh, s, toRoot * p.object->localToWorldMatrix()});
        // The root's own holder and drawer stay, because they receive the merged mesh and material
        // below.
        if (p.object != &self) {
            qf::Destroy(*p.holder);
            qf::Destroy(*p.drawer);
        }
    }

    auto* holder = self.Get<qf::MeshHolder>();
    if (holder == nullptr) holder = &self.AddComponent<qf::MeshHolder>();
    holder->SetMesh(qf::Mesh::Merge(entries, true, true));
    rootMeshFilter = qf::Ref<qf::MeshHolder>(holder);
    rootDrawer->SetMaterial(std::move(material));
    // ActiveHierarchy accepts a root that is switched off, so the merged result has to be made
    // visible here.
    self.SetActive(true);
}

// ---------------------------------------------------------------- skinned unit parts

int CombineSkinnedMeshRoot::Get2Pow(int into) {
    // Doubles until r exceeds the input: 100 gives 128, and 128 gives 256. Nine doublings at most
    // take 2 to 1024, which is also the answer for 5000; zero or a negative input gives 2.
    int r = 2;
    for (int step = 0; step < 9 && r <= into; ++step) r *= 2;
    return r;
}

// Children destroyed since the merge are skipped, so the result can be shorter than the list that
// was made.
std::vector<qf::Object*> CombineSkinnedMeshRoot::mergedFor(int side) const {
    std::vector<qf::Object*> out;
    auto it = merged_.find(side);
    if (it == merged_.end()) return out;
    for (const auto& r : it->second)
        if (qf::Object* o = r.tryGet()) out.push_back(o);
    return out;
}

void CombineSkinnedMeshRoot::CombinGroups() {
    const Character* unit = object().FindInParents<Character>(true);
    CombinGroups(unit != nullptr ? unit->group : 0);
}

void CombineSkinnedMeshRoot::CombinGroups(int side) {
    qf::Object& self = object();

    // Every other side's merge is hidden; a side merged before is shown again as it was made.
    for (auto& [s, list] : merged_)
        for (auto& r : list)
            if (qf::Object* o = r.tryGet()) o->SetActive(s == side);
    // Tested after the loop above, so that a repeated call still switches the visibility over.
    if (merged_.count(side) != 0) return;

    // Sources are collected only before the first merge. Combining switches them off, so a later
    // walk over active objects would no longer find them.
    if (merged_.empty()) {
        orginalMeshRenderers.clear();
        for (qf::Object* o : ActiveHierarchy(self))
            for (auto* d : o->GetAll<qf::SkinnedMeshDrawer>()) orginalMeshRenderers.emplace_back(d);
    }

    // Groups by material name, in the order each name first occurs. The sources were recoloured for this side
    // before the call, so their materials name this side's look.
    std::vector<std::pair<std::string, std::vector<qf::SkinnedMeshDrawer*>>> groups;
    // The stored list serves every later side; drawers destroyed in the meantime are passed over.
    for (const auto& r : orginalMeshRenderers) {
        qf::SkinnedMeshDrawer* d = r.tryGet();
        if (d == nullptr) continue;
        auto m = d->material();
        std::string key = m != nullptr ? m->name() : std::string();
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
        if (it == groups.end()) {
            groups.push_back({key, {d}});
        } else {
            it->second.push_back(d);
        }
    }

    // Creating the entry marks the side as merged, even when there are no groups to build.
    auto& made = merged_[side];
    for (auto& [key, list] : groups) {
        qf::Object& child = qf::Object::Create("Skin_" + key);
        child.SetPosition(qf::Vector3::zero());
        child.SetParent(self, true);
        made.emplace_back(&child);
        Combining(child, list);
    }
}

// Builds one skinned drawer on root from a group of sources. The first source's material stands
// for the group, which holds when called from CombinGroups because that groups by material name.
void CombineSkinnedMeshRoot::Combining(qf::Object& root, const std::vector<qf::SkinnedMeshDrawer*>& orginalSkins) {
    if (orginalSkins.empty()) return;
    std::shared_ptr<const qf::Material> material = orginalSkins.front()->material();
    // Taken before the loop switches the sources off, so objects at or below a source are still
    // among the nodes.
    const std::vector<qf::Object*> nodes = ActiveHierarchy(object());

    std::vector<qf::Mesh::Part> entries;
    std::vector<std::shared_ptr<const qf::Texture>> textures;
    std::vector<const std::vector<qf::Vector2>*> uvLists;
    std::vector<qf::Ref<qf::Object>> bones;
    int width = 0, height = 0;
    size_t uvCount = 0;
    for (qf::SkinnedMeshDrawer* s : orginalSkins) {
        if (s->mesh != nullptr)
            for (int i = 0; i < s->mesh->subMeshCount(); ++i) entries.push_back({s->mesh, i, qf::Matrix4x4::identity()});
        auto m = s->material();
        auto texture = m != nullptr ? m->GetTextureObject(kMainTex) : nullptr;
        // textures and uvLists grow together, so index k means the same part in both. The UV
        // pointers refer to the source meshes' own vectors, which are only read here.
        if (texture != nullptr && s->mesh != nullptr) {
            textures.push_back(texture);
            width += texture->width();
            height += texture->height();
            uvLists.push_back(&s->mesh->uv());
            uvCount += s->mesh->uv().size();
        }
        for (qf::Object* node : nodes)
            for (const auto& bone : s->bones)
                if (const qf::Object* b = bone.tryGet(); b != nullptr && b->name() == node->name())
                    bones.emplace_back(node);
        // Switched off rather than destroyed, so that the merge for another side can read the same
        // drawers.
        s->object().SetActive(false);
    }

    auto* drawer = root.Get<qf::SkinnedMeshDrawer>();
    if (drawer == nullptr) drawer = &root.AddComponent<qf::SkinnedMeshDrawer>();
    auto merged = entries.empty() ? std::make_shared<qf::Mesh>() : qf::Mesh::Merge(entries, true, false);
    drawer->bones = std::move(bones);
    drawer->SetMaterial(material);

    // The sides come from the summed widths and heights: two 256 x 256 textures add up to 512 each
    // way and, the power being strictly greater, get a 1024 x 1024 atlas. Larger sums also stop at
    // 1024.
    auto atlas = std::make_shared<qf::Texture>(Get2Pow(width), Get2Pow(height));
    std::vector<const qf::Texture*> raw;
    for (const auto& t : textures) raw.push_back(t.get());
    const std::vector<qf::Rect> rects = qf::TexturePacker::Pack(*atlas, raw, 0);

    std::vector<qf::Vector2> uv;
    uv.reserve(uvCount);
    for (size_t k = 0; k < uvLists.size(); ++k) {
        const qf::Rect r = rects[k];
        // Moves each UV into the part's rectangle: between xMin 0.25 and xMax 0.75, a t.x of 0.25
        // becomes 0.375. The parts are visited in the order of their mesh entries, so the list can
        // line up with the merged vertices.
        for (qf::Vector2 t : *uvLists[k])
            uv.push_back({qf::Mathf::Lerp(r.xMin(), r.xMax(), t.x), qf::Mathf::Lerp(r.yMin(), r.yMax(), t.y)});
    }
    // The sources still refer to the const material, so the atlas is set through OwnMaterial, and
    // only after SetMaterial has chosen the material.
    drawer->OwnMaterial(0).SetTexture(kMainTex, std::shared_ptr<const qf::Texture>(atlas));
    if (static_cast<int>(uv.size()) == merged->vertexCount()) {
        merged->SetUVs(std::move(uv));
    } else if (!uvLists.empty()) {
        // Some parts brought no texture: their vertices have no place in the atlas, so the merged UVs stay.
        qf::Log::Warning("skinned merge \"" + root.name() + "\": " + std::to_string(uv.size()) + " atlas UVs for " +
                         std::to_string(merged->vertexCount()) + " vertices");
    }
    // Handed over last, because the move empties merged and the steps above still use it.
    drawer->mesh = std::move(merged);
}

// ---------------------------------------------------------------- static batching

void StaticBatchingRoot::OnStart() {
    // An existing marker is kept, so the object does not get a second one.
    if (object().Get<qf::StaticBatch>() == nullptr) object().AddComponent<qf::StaticBatch>();
}
