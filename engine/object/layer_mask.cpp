/*
 * Converts a LayerMask to and from JSON. Reading takes an integer as the mask itself, or resolves
 * listed names through Layers and ORs their bits together.
 */
#include "engine/object/layer_mask.h"

#include "engine/object/object.h"

namespace qf {

void ReadJsonValue(const Json& j, LayerMask& out, const std::string& path) {
    if (j.is_number_integer()) {
        uint32_t v = 0;
        detail::ReadInteger(j, v, path);
        out = LayerMask(v);
        return;
    }
    if (!j.is_array()) detail::ThrowFieldError(path, "expected a layer mask (an integer or a list of layer names)");
    uint32_t mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        if (!e.is_string()) detail::ThrowFieldError(detail::IndexPath(path, i), "expected a layer name");
        int layer = Layers::NameToLayer(e.get_ref<const std::string&>());
        // Bit would also reject -1, but its error could not say which list entry was wrong.
        if (layer < 0)
            detail::ThrowFieldError(detail::IndexPath(path, i), "no layer is named '" + e.get<std::string>() + "'");
        mask |= Layers::Bit(layer);
    }
    // Repeated names set the same bit; an empty list gives 0.
    out = LayerMask(mask);
}

Json WriteJsonValue(const LayerMask& mask) {
    return Json(mask.value);
}

}  // namespace qf
