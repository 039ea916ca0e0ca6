#pragma once
// The player-progress store: typed preferences of the player's progress.
#include <string_view>

#include "core/initialize.h"
#include "core/pref_value.h"
#include "core/singleton_not_mount.h"

class PrefsDataManager : public SingletonBaseNotMount<PrefsDataManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "PrefsDataManager";

    PrefInt Level{"Level", 1};  // the level to play next
    PrefInt Stage{"Stage", 1};  // the player's stage

    void Initialize() override;
};
