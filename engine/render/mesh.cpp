// Meshes: checked setters, the JSON form and CPU merging.
#include "engine/render/mesh.h"

#include "engine/content/asset_json.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace qf {

using detail::AssetFail;

// The reference points into the mesh's own storage: don't hold it across SetIndices,
// SetSubMeshCount or the end of the mesh.
const std::vector<int32_t>& Mesh::GetIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw ArgumentError("Mesh: no sub-mesh " + std::to_string(subMesh) + " (of " +
                            std::to_string(subMeshCount()) + ")");
    return subMeshes_[static_cast<size_t>(subMesh)];
}

// The setters call this before they move anything, so a refusal leaves the old array whole. For 4
// vertices, 0 or 4 entries pass and 3 are refused.
bool Mesh::CheckLength(size_t n, const char* what) const {
    if (n == 0 || n == vertices_.size()) return true;
    Log::Error("Mesh " + name() + ": " + what + " has " + std::to_string(n) + " entries for " +
               std::to_string(vertices_.size()) + " vertices; kept the old ones");
    return false;
}

// Set the vertices before the other arrays, since those are measured against the current count.
// Going from 4 to 6 vertices drops 4 normals; going from 4 to another 4 keeps the old normals,
// which then belong to the new positions until replaced.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
}

bool Mesh::SetNormals(std::vector<Vector3> n) {
    if (!CheckLength(n.size(), "the normal array")) return false;
    normals_ = std::move(n);
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!CheckLength(uv.size(), "the UV array")) return false;
    uv_ = std::move(uv);
    return true;
}

bool Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    if (!CheckLength(w.size(), "the bone-weight array")) return false;
    boneWeights_ = std::move(w);
    return true;
}

// Growing adds empty index lists, shrinking drops the last ones, and a negative count means none.
void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<size_t>(std::max(0, count)));
}

// All indices are checked before anything changes, so a refused list leaves both the sub-mesh and
// the count as they were. A negative sub-mesh is refused without a log.
bool Mesh::SetIndices(int subMesh, std::vector<int32_t> indices) {
    if (subMesh < 0) return false;
    for (int32_t i : indices)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh " + name() + ": index " + std::to_string(i) + " outside the " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    // Setting sub-mesh 3 of a mesh that has one makes four, with 1 and 2 empty.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    return true;
}

// Arrays are built in locals, part after part, and handed to the result at the end. Two parts that
// name different sub-meshes of the same mesh each add all its vertices, so the shared ones appear
// twice.
std::shared_ptr<Mesh> Mesh::Merge(const std::vector<Part>& parts, bool mergeSubMeshes, bool applyTransforms) {
    auto out = std::make_shared<Mesh>();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<int32_t>> subs;
    // The single target list must exist before the loop writes to subs[0]; merging no parts
    // therefore still gives one empty sub-mesh.
    if (mergeSubMeshes) subs.emplace_back();
    for (const Part& p : parts) {
        // A part without a mesh adds no sub-mesh either, so when sub-meshes are kept apart, later
        // parts move down by one number.
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Taken before this part's vertices are appended. After a part of 4 vertices, index 2 of
        // the next part becomes 6.
        const int32_t offset = static_cast<int32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns the surface direction (1,-1,0) into (2,-1,0); the normal (1,1,0) becomes
        // (0.5,1,0), and their dot product is still 0.
        const Matrix4x4 normalMatrix = p.transform.inverse().transpose();
        for (Vector3 v : m.vertices_) vertices.push_back(applyTransforms ? p.transform.MultiplyPoint3x4(v) : v);
        for (Vector3 n : m.normals_) normals.push_back(applyTransforms ? normalMatrix.MultiplyVector(n).normalized() : n);
        uv.insert(uv.end(), m.uv_.begin(), m.uv_.end());
        // Bone indices get no offset, so bone i has to mean the same bone in every part that is
        // merged.
        weights.insert(weights.end(), m.boneWeights_.begin(), m.boneWeights_.end());
        if (out->bindPoses_.empty()) out->bindPoses_ = m.bindPoses_;
        std::vector<int32_t> indices;
        // For a missing sub-mesh the part's vertices stay in and its index list is empty, so in
        // unmerged output it still takes up a sub-mesh number.
        if (p.subMesh >= 0 && p.subMesh < m.subMeshCount())
            for (int32_t i : m.subMeshes_[static_cast<size_t>(p.subMesh)]) indices.push_back(i + offset);
        else
            Log::Error("Mesh merge: mesh " + m.name() + " has no sub-mesh " + std::to_string(p.subMesh));
        if (mergeSubMeshes)
            subs[0].insert(subs[0].end(), indices.begin(), indices.end());
        else
            subs.push_back(std::move(indices));
    }
    // Must come before the setters, which compare with this length. If parts of 4 and 3 vertices
    // are merged and only the first has normals, 4 normals meet 7 vertices and are refused,
    // leaving the result without normals.
    out->vertices_ = std::move(vertices);
    out->SetNormals(std::move(normals));
    out->SetUVs(std::move(uv));
    out->SetBoneWeights(std::move(weights));
    out->subMeshes_ = std::move(subs);
    return out;
}

std::shared_ptr<Mesh> Mesh::Read(const Json& j, const std::string& path) {
    detail::CheckMembers(j, {"type", "vertices", "normals", "uv", "subMeshes", "boneWeights", "bindPoses"}, path);
    auto m = std::make_shared<Mesh>();
    const Json& vs = detail::ReadArray(j, "vertices", path);
    for (size_t i = 0; i < vs.size(); ++i) {
        auto v = detail::ReadNumbers<3>(vs[i], detail::At(path, "vertices", i));
        m->vertices_.push_back({v[0], v[1], v[2]});
    }
    // Later length and index checks are measured against this count, so the vertices are read
    // first, wherever they stand in the JSON.
    const size_t n = m->vertices_.size();
    // An empty array counts as not given. A wrong length goes to AssetFail, where the run-time
    // setters would log it and keep the old array.
    auto sized = [&](const Json& arr, const char* key) {
        if (!arr.empty() && arr.size() != n)
            AssetFail(path + "." + key, "has " + std::to_string(arr.size()) + " entries for " + std::to_string(n) +
                                            " vertices");
    };
    const Json& ns = detail::ReadArray(j, "normals", path);
    sized(ns, "normals");
    for (size_t i = 0; i < ns.size(); ++i) {
        auto v = detail::ReadNumbers<3>(ns[i], detail::At(path, "normals", i));
        m->normals_.push_back({v[0], v[1], v[2]});
    }
    const Json& uvs = detail::ReadArray(j, "uv", path);
    sized(uvs, "uv");
    for (size_t i = 0; i < uvs.size(); ++i) {
        auto v = detail::ReadNumbers<2>(uvs[i], detail::At(path, "uv", i));
        m->uv_.push_back({v[0], v[1]});
    }
    const Json& bw = detail::ReadArray(j, "boneWeights", path);
    sized(bw, "boneWeights");
    for (size_t i = 0; i < bw.size(); ++i) {
        std::string p = detail::At(path, "boneWeights", i);
        detail::CheckMembers(bw[i], {"bones", "weights"}, p);
        const Json& b = detail::ReadArray(bw[i], "bones", p);
        const Json& w = detail::ReadArray(bw[i], "weights", p);
        // Checked before the loop, because BoneWeight has room for just four entries. Bones [5, 2]
        // with weights [0.7, 0.3] fill two slots; the others keep bone 0 at weight 0 and add
        // nothing.
        if (b.size() != w.size() || b.size() > 4) AssetFail(p, "up to four bones, each with a weight");
        BoneWeight weight;
        for (size_t k = 0; k < b.size(); ++k) {
            // The range is tested on the 64-bit value, before the cast to int32_t could wrap it.
            if (!b[k].is_number_integer() || b[k].get<int64_t>() < 0 || b[k].get<int64_t>() > INT32_MAX)
                AssetFail(p + ".bones", "expected bone indices");
            if (!w[k].is_number()) AssetFail(p + ".weights", "expected numbers");
            weight.bones[k] = static_cast<int32_t>(b[k].get<int64_t>());
            weight.weights[k] = w[k].get<float>();
        }
        m->boneWeights_.push_back(weight);
    }
    const Json& bp = detail::ReadArray(j, "bindPoses", path);
    for (size_t i = 0; i < bp.size(); ++i) {
        auto v = detail::ReadNumbers<16>(bp[i], detail::At(path, "bindPoses", i));
        Matrix4x4 mat;
        // Row-major: number 7 goes to row 1, column 3.
        for (int k = 0; k < 16; ++k) mat.m[k / 4][k % 4] = v[static_cast<size_t>(k)];
        m->bindPoses_.push_back(mat);
    }
    const Json& subs = detail::ReadArray(j, "subMeshes", path);
    for (size_t s = 0; s < subs.size(); ++s) {
        std::string p = detail::At(path, "subMeshes", s);
        if (!subs[s].is_array()) AssetFail(p, "expected an array of indices");
        std::vector<int32_t> idx;
        for (const Json& x : subs[s]) {
            // With no vertices, any index at all is refused.
            if (!x.is_number_integer() || x.get<int64_t>() < 0 || x.get<int64_t>() >= static_cast<int64_t>(n))
                AssetFail(p, "indices must name vertices 0.." + std::to_string(n == 0 ? 0 : n - 1));
            idx.push_back(static_cast<int32_t>(x.get<int64_t>()));
        }
        // An empty list is kept as an empty sub-mesh, so the ones after it keep their numbers and
        // with them their materials.
        m->subMeshes_.push_back(std::move(idx));
    }
    return m;
}

}  // namespace qf
