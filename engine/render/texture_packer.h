#pragma once
// Packs textures into one atlas texture of the size its caller made.
#include <vector>

#include "engine/base/math.h"
#include "engine/render/texture.h"

namespace qf {

class TexturePacker {
public:
    // Places every texture in `atlas` (its size is kept) with `padding` pixels between neighbours and blits the
    // pixels. Returns one rect per texture, in input order, in the atlas's 0..1 coordinates. Inputs wider or
    // taller than `maxSize`, and inputs that do not fit together, are all halved until they fit (one warning).
    // Null entries get an empty rect.
    static std::vector<Rect> Pack(Texture& atlas, const std::vector<const Texture*>& textures, int padding = 0,
                                  int maxSize = 2048);
};

}  // namespace qf
