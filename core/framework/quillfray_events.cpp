/*
 * Gives each event descriptor its key text, spelled like the member itself. Payload class and key
 * together select the channel, so changing either for one of the four twins cuts it off from its
 * EventDictionary counterpart. `event_ChangeMap` has an empty type list and so carries no payload.
 */
#include "core/framework/quillfray_events.h"

// Defined in declaration order, all in this one file, so they are created in that order.
const EventDesc<Character> QuillfrayEvents::event_PersonDeath{"event_PersonDeath"};
const EventDesc<Character> QuillfrayEvents::event_CreateUnit{"event_CreateUnit"};
const EventDesc<const qf::Template> QuillfrayEvents::uiEvent_SelectUnit{"uiEvent_SelectUnit"};
const EventDesc<Character> QuillfrayEvents::event_PersonTakeDamage{"event_PersonTakeDamage"};
const EventDesc<Character> QuillfrayEvents::event_PersonChangeTarget{"event_PersonChangeTarget"};
const EventDesc<DrawCanvas> QuillfrayEvents::event_CharacterLackInk{"event_CharacterLackInk"};
const EventDesc<InkPool> QuillfrayEvents::event_InkPoolStopFillUp{"event_InkPoolStopFillUp"};
const EventDesc<Explosive> QuillfrayEvents::explosion{"explosion"};
const EventDesc<> QuillfrayEvents::event_ChangeMap{"event_ChangeMap"};
const EventDesc<std::string> QuillfrayEvents::event_UseSkill{"event_UseSkill"};
