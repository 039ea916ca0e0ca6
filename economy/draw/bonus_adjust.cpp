#include "economy/draw/bonus_adjust.h"

#include <algorithm>

#include "core/config/fragment_mapper.h"
#include "core/config/game_bonus.h"
#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/singleton_registry.h"
#include "economy/draw/bonus_manager.h"

std::vector<std::string> BonusAdjust::不能抽的碎片() {
    std::vector<std::string> units;
    for (Fragment fragment : GameBonusFactory::不能抽到的碎片)
        if (auto unit = FragmentMapper::GetItemId(fragment)) units.push_back(*unit);
    return units;
}

namespace {
// The handler stays for the run; an adjuster made again after a world reset must not add a second one. The flag
// is forgotten with the bus.
bool subscribed = false;
void ForgetSubscription() {
    subscribed = false;
}
}  // namespace

void BonusAdjust::OnStart() {
    if (subscribed) return;
    subscribed = true;
    RegisterSingleton(&ForgetSubscription);
    EventManager::Instance().AddListener(
        EventDictionary::英雄碎片改变,
        EventManager::OnEventHandler::FromClosure([](const EventDesc<>& desc, const EventArgs& args) {
            if (&desc != &EventDictionary::英雄碎片改变) return;
            const std::optional<std::string> unit = EventDictionary::英雄碎片改变.GetArg1(args);
            if (!unit) return;
            const std::vector<std::string> limited = BonusAdjust::不能抽的碎片();
            if (std::find(limited.begin(), limited.end(), *unit) != limited.end())
                GameBonusManager::Instance().InvalidateConfig();
        }));
}
