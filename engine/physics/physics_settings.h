#pragma once
// The physics settings asset ("Engine/Physics"): layer names, layer pairs that never collide, gravity and whether
// queries hit triggers by default. Applied when it is loaded.
//   {"type":"PhysicsSettings","fields":{"layers":{"20":"Obstacle","21":"Dead"},
//    "ignoredLayerPairs":[["Dead","Obstacle"]],"gravity":[0,-9.81,0],"queriesHitTriggers":true}}
#include <string>
#include <utility>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"

namespace qf {

class PhysicsSettings : public Settings {
public:
    OrderedMap<std::string> layers;  // layer number (text) → name
    std::vector<std::vector<std::string>> ignoredLayerPairs;   // names or numbers, two per entry
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

    // Names the layers, sets the matrix and gravity. Bad entries (a layer outside 0..31, an unknown name, a pair
    // that is not two entries) are logged and skipped.
    void Apply() const;
    void OnEnabled() override { Apply(); }

    template <class V>
    void Describe(V& v) {
        v("layers", layers);
        v("ignoredLayerPairs", ignoredLayerPairs);
        v("gravity", gravity);
        v("queriesHitTriggers", queriesHitTriggers);
    }
};

}  // namespace qf
