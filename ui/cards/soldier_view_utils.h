#pragma once
// Card pictures of soldiers and heroes: card and portrait icons, fragment icons, quality frames and backgrounds.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/view.h"

class SoldierViewUtils {
public:
    enum class ImageType { Card = 0, Fragment = 1, Portrait = 2 };

    static constexpr const char* kQualityAtlas = "SoldierView";

    // A hero's portrait is "hero_icon_" + its enum name in "HeroView"; a fragment shows its fragment item's icon;
    // everything else the item's own icon. None when the sprite is missing.
    static std::optional<qf::UISpriteName> GetSprite(const std::string& soldierId, ImageType type);
    // "soldier_quality_frame_q<quality>" and "soldier_quality_q<quality>" of "SoldierView".
    static std::optional<qf::UISpriteName> GetCardFrame(int32_t quality);
    static std::optional<qf::UISpriteName> GetCardTextBackground(int32_t quality);

    // The sprite on the image, or an empty image when there is none.
    static void Show(qf::UIImage& image, const std::optional<qf::UISpriteName>& sprite);
};

// The fragments a unit holds against the fragments its next step needs (unlock while locked, the next star once
// unlocked). A unit at its top star has no next star: false, and it never counts as reaching a need; so does an
// item that is no unit.
bool TryGetFragmentNeed(const std::string& itemId, int32_t& count, int32_t& need);
