/*
 * Resolves a sound name, and if needed a database name, to a clip and volume to play; a failed
 * lookup logs a warning and plays nothing.
 */
#include "engine/ui/sound.h"

#include "engine/base/log.h"

namespace qf {

// The first entry wins when a name occurs twice. The pointer aims into sounds, so changing that
// vector can invalidate it.
const UISoundDatabase::Entry* UISoundDatabase::Find(std::string_view name) const {
    for (auto& e : sounds)
        if (e.name == name) return &e;
    return nullptr;
}

void UiSoundPlayer::Play(const UISoundDatabase& database, std::string_view sound) {
    const UISoundDatabase::Entry* e = database.Find(sound);
    if (!e) {
        Log::Warning("UI sound \"" + std::string(sound) + "\" is not in the sound database \"" + database.path() +
                     "\"");
        return;
    }
    Play(e->clip, e->volume);
}

void UiSoundPlayer::Play(std::string_view database, std::string_view sound) {
    auto db = Resources::Load<UISoundDatabase>("UI/Sounds/" + std::string(database));
    if (!db) {
        Log::Warning("UI sound database \"" + std::string(database) + "\" not found");
        return;
    }
    Play(*db, sound);
}

}  // namespace qf
