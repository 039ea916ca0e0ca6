#pragma once
// Sound databases of the UI: a settings asset mapping sound names to clips, played on the UI sound player (muted
// as a whole with UiSoundPlayer::MuteAll).
//
//   {"type":"UISoundDatabase","fields":{"sounds":[{"name":"开箱","clip":{"$asset":"UI/Sounds/Clips/open"}}]}}
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/resources.h"
#include "engine/platform/audio.h"

namespace qf {

class UISoundDatabase : public Settings {
public:
    struct Entry {
        std::string name;
        AudioClipRef clip;
        float volume = 1;
        template <class V>
        void Describe(V& v) {
            v("name", name);
            v("clip", clip);
            v("volume", volume);
        }
    };
    std::vector<Entry> sounds;
    template <class V>
    void Describe(V& v) {
        v("sounds", sounds);
    }
    // Null when the database has no sound of that name.
    const Entry* Find(std::string_view name) const;
};

// Shorthands for the UI's own code.
struct UiSounds {
    static void Play(const UISoundDatabase& database, std::string_view sound) { UiSoundPlayer::Play(database, sound); }
};

}  // namespace qf
