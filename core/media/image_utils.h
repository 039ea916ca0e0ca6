#pragma once
// The grey look of UI images (disabled buttons, locked cards): the shared material "Materials/Gray", or back to the
// default material.
#include <string_view>

namespace qf {
class UIImage;
}

class ImageUtils {
public:
    static constexpr std::string_view kTypeName = "ImageUtils";
    static constexpr std::string_view kGrayMaterial = "Materials/Gray";

    // Gray: the material of "Materials/Gray" (none when the asset is missing); not gray: the default material.
    static void SetGray(qf::UIImage& image, bool gray);
    static bool IsGray(const qf::UIImage& image);
};
