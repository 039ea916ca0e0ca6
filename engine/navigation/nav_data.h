#pragma once
// The nav-mesh data asset: a settings asset naming the baked tile-set file beside it, relative to the assets root.
//   {"type":"NavMeshData","fields":{"file":"Levels/LevelNavMesh/NavMesh.navbin","agentRadius":0.4}}
#include <string>

#include "engine/content/resources.h"

namespace qf {

class NavMeshData : public Settings {
public:
    std::string file;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;

    template <class V>
    void Describe(V& v) {
        v("file", file);
        v("agentRadius", agentRadius);
        v("agentHeight", agentHeight);
    }
};

}  // namespace qf
