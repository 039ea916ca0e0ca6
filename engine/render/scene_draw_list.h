#pragma once
// The scene draw list: everything the cameras see this frame, resolved from the engine's render data into plain
// draw items (matrices, colours, textures, CPU-built geometry) that any backend can draw. Built headless too, so
// tests can check what a frame would show without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/render/image_effect.h"
#include "engine/render/render_target.h"

namespace qf {

class Camera;
class Mesh;
class Texture;

struct DrawVertex {
    Vector3 position;
    Vector3 normal{0, 0, -1};
    Vector2 uv;
    Color color = Color::white();
};

// The built-in shader a draw item uses; chosen from the material's shader name (see ShaderKindOf).
enum class ShaderKind { Unlit, Lit, Particle, Line, UIDefault, Gray };

struct SceneDrawItem {
    ShaderKind shader = ShaderKind::Unlit;
    std::shared_ptr<const Material> material;  // may be null (drawn unlit white)
    // A mesh drawn with `model` (sub-mesh `subMesh`), or, when `mesh` is null, the item's own triangles in world
    // space (lines, trails, particles, sprites, CPU-skinned meshes).
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    Matrix4x4 model;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    // Resolved from the material and the drawer's overrides.
    Color color = Color::white();
    std::shared_ptr<const Texture> texture;   // main texture; null draws as white
    Material::Vec4 mainTexST{1, 1, 0, 0};     // scale (x, y) and offset (z, w) of the main texture's coordinates
    bool transparent = false;                 // blended, drawn after the opaque items, far to near
    float depth = 0;                          // distance along the camera's forward axis (for sorting)
};

struct CameraDrawList {
    const Camera* camera = nullptr;
    Matrix4x4 view;        // world to camera space (x right, y up, z forward)
    Matrix4x4 projection;  // camera space to clip space
    Color clearColor = Color::black();
    std::shared_ptr<RenderTarget> target;  // null: the screen
    int width = 0, height = 0;
    // Opaque items in drawer order, then transparent ones far to near.
    std::vector<SceneDrawItem> items;
    // The last recorded image-effect pass that drew through a material (None or PassThrough: the frame unchanged).
    ImageEffectPass::Kind effect = ImageEffectPass::Kind::None;
    std::shared_ptr<const Material> effectMaterial;
};

struct SceneDrawList {
    // Every enabled camera on an active object, by order then creation; cameras with a render target first so
    // the screen cameras (and the UI) can show what they drew.
    std::vector<CameraDrawList> cameras;
    size_t itemCount() const;
};

// Which built-in shader a material's shader name selects; unknown names draw unlit.
ShaderKind ShaderKindOf(std::string_view shaderName);

// Resolves what every camera sees now.
SceneDrawList BuildSceneDrawList();

// The matrices of one camera (exposed for the UI's world canvases and for tests).
Matrix4x4 CameraViewMatrix(const Camera& camera);
Matrix4x4 CameraProjectionMatrix(const Camera& camera);

}  // namespace qf
