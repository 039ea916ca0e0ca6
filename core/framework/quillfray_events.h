#pragma once
// The framework's events of units, drawing and skills. Four of them (uiEvent_SelectUnit, event_PersonChangeTarget,
// event_CharacterLackInk, event_InkPoolStopFillUp) are also declared in EventDictionary with the same class and
// key: the twins share one channel but are different objects, and a handler receives the one the sender used.
#include <string>

#include "core/framework/event_bus.h"
#include "core/framework/payload_names.h"

class QuillfrayEvents {
public:
    QuillfrayEvents() = delete;

    static const EventDesc<Character> event_PersonDeath;         // the unit that died
    static const EventDesc<Character> event_CreateUnit;          // the new unit
    static const EventDesc<const qf::Template> uiEvent_SelectUnit;        // the chosen card's unit template (twin)
    static const EventDesc<Character> event_PersonTakeDamage;    // the damaged unit
    static const EventDesc<Character> event_PersonChangeTarget;  // the new target (twin)
    static const EventDesc<DrawCanvas> event_CharacterLackInk;   // the canvas that lacked ink (twin)
    static const EventDesc<InkPool> event_InkPoolStopFillUp;     // the pool that stopped refilling (twin)
    static const EventDesc<Explosive> explosion;
    static const EventDesc<> event_ChangeMap;            // the arena changed
    static const EventDesc<std::string> event_UseSkill;  // the used skill's id as decimal text
};
