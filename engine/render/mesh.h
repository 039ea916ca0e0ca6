#pragma once
// Meshes: vertex arrays, sub-meshes (index lists), bone weights and bind poses, held on the CPU. Loaded from
// {"type": "Mesh", "vertices": [[x,y,z],...], "normals": [...], "uv": [[u,v],...],
//  "subMeshes": [[i0,i1,i2,...],...], "boneWeights": [{"bones": [i,...], "weights": [w,...]}, ...],
//  "bindPoses": [[16 numbers, row-major], ...]}
// or built at run time; `Merge` combines parts into one mesh on the CPU.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"

namespace qf {

// Up to four bone influences of one vertex.
struct BoneWeight {
    std::array<int32_t, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{0, 0, 0, 0};
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh : public Asset {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindPoses() const { return bindPoses_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // ArgumentError outside 0..subMeshCount-1.
    const std::vector<int32_t>& GetIndices(int subMesh) const;

    // Replacing the vertices drops per-vertex arrays whose length no longer matches.
    void SetVertices(std::vector<Vector3> v);
    // Per-vertex arrays must match the vertex count (empty clears): otherwise an error is logged and the old
    // array is kept, so a mismatch never draws garbage.
    bool SetNormals(std::vector<Vector3> n);
    bool SetUVs(std::vector<Vector2> uv);
    bool SetBoneWeights(std::vector<BoneWeight> w);
    void SetBindPoses(std::vector<Matrix4x4> poses) { bindPoses_ = std::move(poses); }
    void SetSubMeshCount(int count);
    // Indices outside the vertex range are refused with an error log.
    bool SetIndices(int subMesh, std::vector<int32_t> indices);

    // A copy with every array (and the name) that the caller may change.
    std::shared_ptr<Mesh> Copy() const { return std::make_shared<Mesh>(*this); }

    struct Part {
        std::shared_ptr<const Mesh> mesh;
        int subMesh = 0;
        Matrix4x4 transform;
    };
    // Each part contributes its mesh's whole vertex arrays and the indices of its sub-mesh (offset); one sub-mesh
    // for all when `mergeSubMeshes`, else one per part. With `applyTransforms`, positions go through each part's
    // matrix and normals through its inverse transpose. Bone weights are kept as they are; bind poses come from the
    // first part that has them. Per-vertex arrays some parts lack are refused as by the setters.
    static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts, bool mergeSubMeshes, bool applyTransforms);

    static std::shared_ptr<Mesh> Read(const Json& doc, const std::string& path);

private:
    bool CheckLength(size_t n, const char* what) const;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindPoses_;
    std::vector<std::vector<int32_t>> subMeshes_;
};

}  // namespace qf
