/*
 * Swaps an image's material to mark it grey, and recognises that state by comparing materials.
 */
#include "core/media/image_utils.h"

#include <string>

#include "engine/content/resources.h"
#include "engine/ui/graphic.h"

void ImageUtils::SetGray(qf::UIImage& image, bool gray) {
    image.material = gray ? qf::Resources::Load<qf::Material>(std::string(kGrayMaterial)) : nullptr;
}

bool ImageUtils::IsGray(const qf::UIImage& image) {
    // The null test comes first: with the asset missing, a default image would otherwise compare
    // equal to null and count as grey.
    return image.material && image.material == qf::Resources::Load<qf::Material>(std::string(kGrayMaterial));
}
