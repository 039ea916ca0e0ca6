/*
 * Turns the live scene into one list of plain draw items per camera. For each camera that can
 * draw, the code works out matrices and target, walks each kind of drawer in turn, resolves
 * material and overrides into a look, and builds world-space triangles for whatever isn't a plain
 * mesh. Ribbons and particle quads face the camera and depths are measured from it, so items are
 * built again for each camera and can't be shared between them. Opaque items end up first and
 * blended ones last, far to near. Nothing is culled by view, so an item behind the camera is still
 * listed.
 */
#include "engine/render/scene_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/object/object.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"

namespace qf {

namespace {

struct ShaderName {
    std::string_view name;
    ShaderKind kind;
};

// The built-in shaders by the names materials use (compared without case).
constexpr ShaderName kShaderNames[] = {
    {"Mesh/Unlit", ShaderKind::Unlit},         {"Mesh/Lit", ShaderKind::Lit},
    {"unit/side", ShaderKind::Lit},            {"Particles/Default", ShaderKind::Particle},
    {"Particles/Additive", ShaderKind::Particle}, {"Lines/Default", ShaderKind::Line},
    {"Trails/Default", ShaderKind::Line},      {"UI/Default", ShaderKind::UIDefault},
    {"Materials/Gray", ShaderKind::Gray},      {"ui/gray", ShaderKind::Gray},
};

// Folds only ASCII A to Z, so the result doesn't depend on the locale. The length check must come
// first, because the loop indexes both strings by the size of `a`.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Componentwise, alpha included and without clamping: two alphas of 0.5 give 0.25.
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The camera's axes in world space. View matrix, item depth, ribbons and particle quads all work
// from it, so they agree on where the camera looks.
struct CameraBasis {
    Vector3 position, right, up, forward;
};

// Takes position and rotation only; the scale of the camera's object never reaches the view.
CameraBasis BasisOf(const Camera& c) {
    const Object& o = c.object();
    Quaternion q = o.rotation();
    return {o.position(), q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
}

// Colour, main texture and its scale/offset from the material, then the drawer's overrides on top.
void ResolveLook(SceneDrawItem& item, const Material* m, const PropertyOverrides* ov, ShaderKind fallback) {
    // A built-in shader name picks its shader; an unknown or empty one draws the way this kind of drawer does.
    item.shader = fallback;
    // No break is needed: the names in the table are distinct, so at most one entry matches.
    if (m)
        for (const auto& s : kShaderNames)
            if (SameNoCase(s.name, m->shader())) item.shader = s.kind;
    Color color = Color::white();
    if (m) {
        // `_Color` wins over `_BaseColor` when a material has both; `_TintColor` then multiplies
        // whichever was picked, or white if neither is there.
        if (m->HasProperty("_Color"))
            color = m->GetColor("_Color");
        else if (m->HasProperty("_BaseColor"))
            color = m->GetColor("_BaseColor");
        if (m->HasProperty("_TintColor")) color = Mul(color, m->GetColor("_TintColor"));
        item.texture = m->GetTextureObject("_MainTex");
        if (m->HasProperty("_MainTex_ST")) item.mainTexST = m->GetVector("_MainTex_ST");
    }
    // An override of `_Color` replaces the material's whole result, its tint included, while an
    // override of `_TintColor` multiplies what stands so far. `_Alpha` comes last and replaces the
    // alpha: colour alpha 0.8 with tint alpha 0.5 gives 0.4, and an `_Alpha` of 0.9 then makes it
    // 0.9.
    if (ov && !ov->empty()) {
        if (ov->Has("_Color")) color = ov->GetColor("_Color");
        if (ov->Has("_TintColor")) color = Mul(color, ov->GetColor("_TintColor"));
        if (ov->Has("_Alpha")) color.a = ov->GetFloat("_Alpha");
        // A null texture override leaves the material's texture in place.
        if (auto t = ov->GetTexture("_MainTex")) item.texture = std::move(t);
        if (ov->Has("_MainTex_ST")) {
            auto arr = ov->GetFloatArray("_MainTex_ST");
            if (arr.size() == 4)
                item.mainTexST = {arr[0], arr[1], arr[2], arr[3]};
            else
                item.mainTexST = ov->GetVector("_MainTex_ST");
        }
    }
    item.color = color;
    // Judged on the final colour, after overrides, so fading a drawer through `_Alpha` moves it to
    // the blended group. Particles and lines blend even at alpha 1.
    item.transparent = color.a < 1.0f || item.shader == ShaderKind::Particle || item.shader == ShaderKind::Line;
}

// Corners go round the quad. `ca` and `uvA.x` belong to the a-d side, `cb` and `uvB.x` to the b-c
// side.
void AddQuad(SceneDrawItem& item, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Vector2 uvA,
             Vector2 uvB, Vector3 normal) {
    // Offsetting by the vertices already present lets many quads share one item: the second quad
    // gets indices 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<uint32_t>(item.vertices.size());
    // a-b along the bottom edge, d-c along the top edge.
    item.vertices.push_back({a, normal, {uvA.x, uvA.y}, ca});
    item.vertices.push_back({b, normal, {uvB.x, uvA.y}, cb});
    item.vertices.push_back({c, normal, {uvB.x, uvB.y}, cb});
    item.vertices.push_back({d, normal, {uvA.x, uvB.y}, ca});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) item.indices.push_back(base + i);
}

// A ribbon through `points` facing the camera; widths and colours run from the first point to the last.
void AddRibbon(SceneDrawItem& item, const std::vector<Vector3>& points, const CameraBasis& cam, float w0, float w1,
               const ColorGradient* gradient, Color c0, Color c1, bool tile) {
    const size_t n = points.size();
    // Adds nothing for a single point; callers look at `vertices.empty()` afterwards and drop the
    // item.
    if (n < 2) return;
    float total = 0;
    // The full length is needed up front because width and colour follow distance, not point
    // index. Points at 0, 1 and 4 along a line give t from 0 to 0.25 on the first segment and 0.25
    // to 1 on the second.
    for (size_t i = 1; i < n; ++i) total += (points[i] - points[i - 1]).magnitude();
    float run = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3 p = points[i], q = points[i + 1];
        const Vector3 dir = q - p;
        const float len = dir.magnitude();
        // Two equal neighbouring points have no direction to build a side from, so the segment is
        // skipped.
        if (len <= 0) continue;
        // The side is perpendicular to both the segment and the line to the camera, which turns
        // the strip's flat face to the viewer. A segment pointing straight at the camera makes
        // this product vanish, so the camera's forward axis stands in.
        Vector3 side = Vector3::Cross(dir, cam.position - p);
        if (side.magnitude() <= 1e-6f) side = Vector3::Cross(dir, cam.forward);
        side = side.normalized();
        const float t0 = total > 0 ? run / total : 0, t1 = total > 0 ? (run + len) / total : 1;
        // Halved because the strip extends to both sides of the line: widths 2 to 0 give 0.5 on
        // each side at t = 0.5.
        const float wa = (w0 + (w1 - w0) * t0) * 0.5f, wb = (w0 + (w1 - w0) * t1) * 0.5f;
        auto colorAt = [&](float t) {
            if (gradient) return gradient->Evaluate(t);
            return Color(c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t,
                         c0.a + (c1.a - c0.a) * t);
        };
        // Tiled, u grows by 1 per world unit of length; otherwise it runs from 0 to 1 over the
        // whole ribbon.
        const float u0 = tile ? run : t0, u1 = tile ? run + len : t1;
        // Each segment gets its own four vertices, since neighbouring segments generally have
        // different side vectors.
        const auto base = static_cast<uint32_t>(item.vertices.size());
        const Vector3 normal = cam.forward * -1.0f;
        item.vertices.push_back({p - side * wa, normal, {u0, 0}, colorAt(t0)});
        item.vertices.push_back({q - side * wb, normal, {u1, 0}, colorAt(t1)});
        item.vertices.push_back({q + side * wb, normal, {u1, 1}, colorAt(t1)});
        item.vertices.push_back({p + side * wa, normal, {u0, 1}, colorAt(t0)});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) item.indices.push_back(base + k);
        run += len;
    }
}

bool Drawable(const Component& c) {
    return c.enabled() && c.object().activeInTree();
}

// The mesh skinned by its bones, in world space.
void SkinOnCpu(const SkinnedMeshDrawer& d, const Mesh& mesh, int subMesh, SceneDrawItem& item) {
    const auto& verts = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& weights = mesh.boneWeights();
    const auto& bind = mesh.bindPoses();
    // Starts every entry at the object's own matrix, so a null bone moves its vertices with the
    // object.
    std::vector<Matrix4x4> skin(d.bones.size(), d.object().localToWorldMatrix());
    for (size_t b = 0; b < d.bones.size(); ++b) {
        const Object* bone = d.bones[b].get();
        if (!bone) continue;
        // The bind pose takes a mesh-space point into the bone's space, and the bone's matrix
        // takes it on to the world. A bone without a bind pose uses its matrix alone.
        skin[b] = b < bind.size() ? bone->localToWorldMatrix() * bind[b] : bone->localToWorldMatrix();
    }
    const Matrix4x4 self = d.object().localToWorldMatrix();
    item.vertices.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vector3 p = verts[i];
        Vector3 nrm = i < normals.size() ? normals[i] : Vector3(0, 1, 0);
        Vector3 sp = Vector3::zero(), sn = Vector3::zero();
        float total = 0;
        if (i < weights.size() && !skin.empty()) {
            for (int k = 0; k < 4; ++k) {
                const float w = weights[i].weights[static_cast<size_t>(k)];
                const int b = weights[i].bones[static_cast<size_t>(k)];
                // Influences with no weight or a bone index out of range are left out, and the
                // division by `total` below makes up for them. Weights 0.5, 0.3 and 0.2 with the
                // last one invalid sum to 0.8, so the first two count as 0.625 and 0.375.
                if (w <= 0 || b < 0 || static_cast<size_t>(b) >= skin.size()) continue;
                sp = sp + skin[static_cast<size_t>(b)].MultiplyPoint3x4(p) * w;
                sn = sn + skin[static_cast<size_t>(b)].MultiplyVector(nrm) * w;
                total += w;
            }
        }
        // A vertex without a usable influence follows the object rigidly; this also avoids
        // dividing by zero.
        if (total <= 0) {
            sp = self.MultiplyPoint3x4(p);
            sn = self.MultiplyVector(nrm);
        } else {
            sp = sp / total;
        }
        // The normal wasn't divided by the weight total because normalizing removes its length
        // anyway. Vertices stay white, as the tint is carried by `item.color`.
        item.vertices[i] = {sp, sn.magnitude() > 0 ? sn.normalized() : Vector3(0, 1, 0),
                            i < uv.size() ? uv[i] : Vector2(), Color::white()};
    }
    // Indices are copied without an offset, which holds only because the item starts empty and
    // takes all of the mesh's vertices, whichever sub-mesh is drawn.
    for (int32_t idx : mesh.GetIndices(subMesh)) item.indices.push_back(static_cast<uint32_t>(idx));
}

void AddDrawerItems(CameraDrawList& list, const CameraBasis& cam) {
    // Signed distance along the view axis, not straight-line distance; negative behind the camera.
    auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - cam.position, cam.forward); };

    for (MeshDrawer* d : FindAll<MeshDrawer>()) {
        if (!Drawable(*d)) continue;
        const MeshHolder* holder = d->object().Get<MeshHolder>();
        if (!holder || !holder->mesh || holder->mesh->vertexCount() == 0) continue;
        const auto materials = d->materials();
        const Matrix4x4 model = d->object().localToWorldMatrix();
        for (int s = 0; s < holder->mesh->subMeshCount(); ++s) {
            SceneDrawItem item;
            // With fewer materials than sub-meshes the last one repeats: two materials over four
            // sub-meshes are used as 0, 1, 1, 1.
            const auto& m = materials.empty() ? nullptr : materials[std::min<size_t>(s, materials.size() - 1)];
            item.material = m;
            ResolveLook(item, m.get(), &d->overrides(), ShaderKind::Lit);
            item.mesh = holder->mesh;
            item.subMesh = s;
            item.model = model;
            item.depth = depthOf(model.GetPosition());
            list.items.push_back(std::move(item));
        }
    }
    for (SkinnedMeshDrawer* d : FindAll<SkinnedMeshDrawer>()) {
        if (!Drawable(*d) || !d->mesh || d->mesh->vertexCount() == 0) continue;
        const auto materials = d->materials();
        for (int s = 0; s < d->mesh->subMeshCount(); ++s) {
            SceneDrawItem item;
            const auto& m = materials.empty() ? nullptr : materials[std::min<size_t>(s, materials.size() - 1)];
            item.material = m;
            ResolveLook(item, m.get(), &d->overrides(), ShaderKind::Lit);
            // The vertices come out in world space, so `mesh` stays null and `model` isn't set.
            SkinOnCpu(*d, *d->mesh, s, item);
            item.depth = depthOf(d->object().position());
            list.items.push_back(std::move(item));
        }
    }
    for (SpriteDrawer* d : FindAll<SpriteDrawer>()) {
        if (!Drawable(*d) || !d->atlas) continue;
        const Sprite* sprite = d->atlas->GetSprite(d->sprite);
        if (!sprite) continue;
        SceneDrawItem item;
        item.material = d->material();
        ResolveLook(item, item.material.get(), &d->overrides(), ShaderKind::Unlit);
        // The atlas picture is only a fallback: a `_MainTex` from the material or an override
        // takes its place.
        if (!item.texture) item.texture = Texture::Load(d->atlas->texture());
        item.color = Mul(item.color, d->color);
        item.transparent = true;
        // One world unit per 100 pixels, centred on the object, in its plane.
        const Matrix4x4 model = d->object().localToWorldMatrix();
        // 200 is 100 pixels per unit, halved again for a half extent: a sprite 64 pixels wide
        // reaches 0.32 to each side.
        const float hw = sprite->rect.width / 200.0f, hh = sprite->rect.height / 200.0f;
        Vector2 uvA{0, 0}, uvB{1, 1};
        if (item.texture) {
            const float tw = static_cast<float>(item.texture->width()), th = static_cast<float>(item.texture->height());
            // Pixel rectangle to 0..1 coordinates: x 32 and width 64 in a texture 256 wide give u
            // from 0.125 to 0.375. Without a texture the quad keeps the full 0..1 range.
            uvA = {sprite->rect.x / tw, sprite->rect.y / th};
            uvB = {sprite->rect.xMax() / tw, sprite->rect.yMax() / th};
        }
        AddQuad(item, model.MultiplyPoint3x4({-hw, -hh, 0}), model.MultiplyPoint3x4({hw, -hh, 0}),
                model.MultiplyPoint3x4({hw, hh, 0}), model.MultiplyPoint3x4({-hw, hh, 0}), item.color, item.color, uvA,
                uvB, model.MultiplyVector({0, 0, -1}));
        // The colour is already in the quad's vertices; leaving it here too would tint the sprite
        // twice.
        item.color = Color::white();
        item.depth = depthOf(model.GetPosition());
        list.items.push_back(std::move(item));
    }
    for (LineDrawer* d : FindAll<LineDrawer>()) {
        if (!Drawable(*d) || d->positionCount() < 2) continue;
        SceneDrawItem item;
        item.material = d->material();
        ResolveLook(item, item.material.get(), &d->overrides(), ShaderKind::Line);
        // A copy, so moving the points to world space leaves the drawer's own positions alone.
        std::vector<Vector3> points = d->positions();
        if (!d->worldSpace) {
            const Matrix4x4 m = d->object().localToWorldMatrix();
            for (auto& p : points) p = m.MultiplyPoint3x4(p);
        }
        // The gradient supplies the colours, so the two end colours passed here go unused.
        AddRibbon(item, points, cam, d->startWidth, d->endWidth, &d->gradient, {}, {},
                  d->textureMode == LineTextureMode::Tile);
        if (item.vertices.empty()) continue;
        item.depth = depthOf(points.front());
        list.items.push_back(std::move(item));
    }
    for (TrailDrawer* d : FindAll<TrailDrawer>()) {
        // One recorded point is enough, because the object's current position is added as the
        // other end.
        if (!Drawable(*d) || d->positionCount() < 1) continue;
        SceneDrawItem item;
        item.material = d->material();
        ResolveLook(item, item.material.get(), &d->overrides(), ShaderKind::Line);
        // Newest point (the object) first, oldest last, where the trail fades out.
        std::vector<Vector3> points{d->object().position()};
        for (auto it = d->points().rbegin(); it != d->points().rend(); ++it) points.push_back(it->position);
        AddRibbon(item, points, cam, d->startWidth, d->endWidth, nullptr, d->startColor, d->endColor, false);
        // Empty when the object still sits exactly on its recorded points, as each segment then
        // has zero length.
        if (item.vertices.empty()) continue;
        item.depth = depthOf(points.front());
        list.items.push_back(std::move(item));
    }
    for (ParticleEmitter* e : FindAll<ParticleEmitter>()) {
        if (!Drawable(*e) || e->particles().empty()) continue;
        SceneDrawItem item;
        // The look comes from a `Drawer` on the emitter's object; without one the material is null
        // and the particles show their own colours untinted.
        item.material = e->object().Get<Drawer>() ? e->object().Get<Drawer>()->material() : nullptr;
        ResolveLook(item, item.material.get(), nullptr, ShaderKind::Particle);
        // Overrides whatever shader the material's name picked.
        item.shader = ShaderKind::Particle;
        item.transparent = true;
        const Matrix4x4 m = e->object().localToWorldMatrix();
        for (const auto& p : e->particles()) {
            const Vector3 c = e->worldSpace ? p.position : m.MultiplyPoint3x4(p.position);
            // Only `size` sets the quad's extent. The object's scale spreads out local-space
            // particles but doesn't enlarge them.
            const float h = p.size * 0.5f;
            const Color col = Mul(p.color, item.color);
            AddQuad(item, c - cam.right * h - cam.up * h, c + cam.right * h - cam.up * h,
                    c + cam.right * h + cam.up * h, c - cam.right * h + cam.up * h, col, col, {0, 0}, {1, 1},
                    cam.forward * -1.0f);
        }
        item.color = Color::white();
        // One depth for the whole emitter: its particles are sorted against other items as a block
        // and keep their stored order among themselves.
        item.depth = depthOf(e->object().position());
        list.items.push_back(std::move(item));
    }
    // Opaque first (their order kept), then transparent far to near.
    std::stable_partition(list.items.begin(), list.items.end(), [](const SceneDrawItem& i) { return !i.transparent; });
    auto firstTransparent = std::find_if(list.items.begin(), list.items.end(),
                                         [](const SceneDrawItem& i) { return i.transparent; });
    // Stable, so blended items at equal depth keep the order in which the drawers were walked.
    std::stable_sort(firstTransparent, list.items.end(),
                     [](const SceneDrawItem& a, const SceneDrawItem& b) { return a.depth > b.depth; });
}

}  // namespace

// A drawer listed for two cameras counts twice.
size_t SceneDrawList::itemCount() const {
    size_t n = 0;
    for (const auto& c : cameras) n += c.items.size();
    return n;
}

// Falls back to unlit, whereas `ResolveLook` falls back to the kind suited to the drawer; the same
// unknown name can therefore give different answers.
ShaderKind ShaderKindOf(std::string_view shaderName) {
    for (const auto& s : kShaderNames)
        if (SameNoCase(s.name, shaderName)) return s.kind;
    return ShaderKind::Unlit;
}

// The inverse of the camera's placement: the axes as rows undo the rotation, and the last column
// undoes the position. For an unrotated camera at z = -10, the world origin gets z = 0 + 10, ten
// units ahead. The fourth row is left as a new `Matrix4x4` has it.
Matrix4x4 CameraViewMatrix(const Camera& camera) {
    const CameraBasis b = BasisOf(camera);
    Matrix4x4 v;
    const Vector3 rows[3] = {b.right, b.up, b.forward};
    for (int r = 0; r < 3; ++r) {
        v.m[r][0] = rows[r].x;
        v.m[r][1] = rows[r].y;
        v.m[r][2] = rows[r].z;
        v.m[r][3] = -Vector3::Dot(rows[r], b.position);
    }
    return v;
}

Matrix4x4 CameraProjectionMatrix(const Camera& camera) {
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    // A zero height would divide by zero, so such a camera counts as square.
    const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 uses 1.3 as far.
    const float zNear = camera.nearClipPlane, zFar = camera.farClipPlane > zNear ? camera.farClipPlane : zNear + 1;
    if (camera.orthographic) {
        // `orthographicSize` is half the visible height: size 5 at aspect 2 shows 10 units high
        // and 20 wide.
        const float hh = camera.orthographicSize, hw = hh * aspect;
        return Matrix4x4::Ortho(-hw, hw, -hh, hh, zNear, zFar);
    }
    return Matrix4x4::Perspective(camera.fieldOfView, aspect, zNear, zFar);
}

// The result holds raw `Camera` pointers, so it must not be used after those cameras are
// destroyed.
SceneDrawList BuildSceneDrawList() {
    std::vector<Camera*> cameras;
    for (Camera* c : FindAll<Camera>())
        if (Drawable(*c)) cameras.push_back(c);
    // Render-target cameras first, each group by order; creation order breaks ties.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->target != nullptr, tb = b->target != nullptr;
        if (ta != tb) return ta;
        return a->order < b->order;
    });
    SceneDrawList out;
    out.cameras.reserve(cameras.size());
    for (Camera* c : cameras) {
        CameraDrawList list;
        list.camera = c;
        list.view = CameraViewMatrix(*c);
        list.projection = CameraProjectionMatrix(*c);
        list.clearColor = c->clearColor;
        list.target = c->target && !c->target->released() ? c->target : nullptr;
        // A camera whose target was released is dropped altogether; with `target` null its list
        // would otherwise be taken for the screen.
        if (c->target && c->target->released()) continue;  // nothing to draw into
        list.width = c->pixelWidth();
        list.height = c->pixelHeight();
        // The last pass with a material wins, and a pass-through is noted only while nothing else
        // has been. Material A, pass-through, material B ends with B; material A then pass-through
        // stays with A.
        for (const auto& rec : c->imageEffects()) {
            if (rec.kind == ImageEffectPass::Kind::Material && rec.material) {
                list.effect = rec.kind;
                list.effectMaterial = rec.material;
            } else if (rec.kind == ImageEffectPass::Kind::PassThrough && list.effect == ImageEffectPass::Kind::None) {
                list.effect = rec.kind;
            }
        }
        AddDrawerItems(list, BasisOf(*c));
        out.cameras.push_back(std::move(list));
    }
    return out;
}

}  // namespace qf
