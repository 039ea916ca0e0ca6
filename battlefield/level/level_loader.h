#pragma once
// Picks the builder of a level by its row's model (1 normal, 2 boss), swaps in the nav mesh and builds.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"

class BaseLevelBuilder;
class NavMeshLoader;

class LevelLoader : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "LevelLoader";
    static constexpr bool kCopyable = false;

    qf::Ref<NavMeshLoader> navMeshLoader;
    std::vector<qf::Ref<BaseLevelBuilder>> world;  // index = model - 1

    template <class V>
    void Describe(V& v) {
        v("navMeshLoader", navMeshLoader);
        v("world", world);
    }

    // Builds the level, or, when anything it needs is missing, logs "level N cannot be built: <what>", places
    // nothing, raises nothing and answers false.
    bool LoadLevel(int32_t levelId);
};
