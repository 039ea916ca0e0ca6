#pragma once
// Animation clips: a length, named events and step keys at normalised times, and optional curves for looks.
//
// {"type": "AnimClip", "length": 1.5, "loop": false,
//  "events": [{"at": 0.4, "name": "AttackOn"}],
//  "keys":   [{"at": 0.9, "path": "", "component": "BonusSpawnTrigger", "enabled": true},
//             {"at": 0.5, "path": "Lid", "active": false}],
//  "curves": [{"path": "Body/ArmR", "channel": "euler", "keys": [[0, 0,0,0], [0.4, -80,0,0], [1, 0,0,0]]}]}
//
// A clip's name is its file name ("Anim/Infantry/Attack" is "Attack").
#include <memory>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"

namespace qf {

class AnimClip : public Asset {
public:
    struct Event {
        float at = 0;  // normalised time, 0..1
        std::string name;
    };
    // A step action fired like an event: sets a component's enabled switch or an object's active switch.
    struct Key {
        float at = 0;
        std::string path;       // from the animator's object by Find rules; "" is that object
        std::string component;  // type name, for "enabled" keys
        bool isEnable = false;  // true: `enabled` of the component; false: SetActive of the object
        bool value = false;
    };
    enum class Channel { Position, Euler, Scale };
    struct CurveKey {
        float at = 0;
        Vector3 value;
    };
    // Local channel of a descendant; linear between keys, constant outside them.
    struct Curve {
        std::string path;
        Channel channel = Channel::Position;
        std::vector<CurveKey> keys;
        Vector3 Sample(float normalisedTime) const;
    };
    // Events and keys merged in time order (events before keys at one time, file order otherwise).
    struct Mark {
        float at = 0;
        bool isKey = false;
        int index = 0;
    };

    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Event>& events() const { return events_; }
    const std::vector<Key>& keys() const { return keys_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Mark>& marks() const { return marks_; }

    // Reads and checks the document (JsonError naming `path` and the member).
    static std::shared_ptr<AnimClip> Read(const Json& doc, const std::string& path);

private:
    float length_ = 1;
    bool loop_ = false;
    std::vector<Event> events_;
    std::vector<Key> keys_;
    std::vector<Curve> curves_;
    std::vector<Mark> marks_;
};

}  // namespace qf
