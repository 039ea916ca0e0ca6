#pragma once
// Image effects: components on a camera's object that post-process the frame the camera rendered. They run in the
// render phase of every frame, headless too (there the frame is null, but the material writes happen and the pass
// records what was chosen, which tests and the desktop renderer read).
#include <memory>
#include <string>
#include <vector>

#include "engine/content/resources.h"

namespace qf {

class Camera;
struct RenderFrame;

class ImageEffectPass {
public:
    enum class Kind { None, PassThrough, Material };

    ImageEffectPass(Camera& camera, RenderFrame* frame) : camera_(&camera), frame_(frame) {}
    Camera& camera() const { return *camera_; }
    // Null headless.
    RenderFrame* frame() const { return frame_; }

    // The frame goes on unchanged.
    void PassThrough() {
        kind_ = Kind::PassThrough;
        material_.reset();
    }
    // The frame is drawn through the material (its properties as they are now).
    void Through(std::shared_ptr<const Material> material) {
        kind_ = material ? Kind::Material : Kind::PassThrough;
        material_ = std::move(material);
    }
    Kind kind() const { return kind_; }
    const std::shared_ptr<const Material>& material() const { return material_; }

private:
    Camera* camera_;
    RenderFrame* frame_;
    Kind kind_ = Kind::None;
    std::shared_ptr<const Material> material_;
};

class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnImageEffect(ImageEffectPass& pass) = 0;
};

// What one effect chose in the latest frame, per camera in effect order.
struct ImageEffectRecord {
    std::string effect;  // the component's type name
    ImageEffectPass::Kind kind = ImageEffectPass::Kind::None;
    std::shared_ptr<const Material> material;
};

namespace detail {
// Runs every enabled camera's effects (camera order, then creation order); the render hook body.
void ImageEffectsPhase(RenderFrame* frame);
}  // namespace detail

}  // namespace qf
