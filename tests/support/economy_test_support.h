#pragma once
// Shared set-up for the economy tests: the player-state fixture on a copy of the fixture data whose draw and reward
// tables a case may replace, a scripted random source and a recorder of credited rewards.
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/config/game_bonus.h"
#include "core/framework/event_bus.h"
#include "core/framework/event_dictionary.h"
#include "engine/base/random.h"
#include "support/data_copy.h"
#include "support/player_test_support.h"

namespace economytest {

// Answers the queued values in order, then 0.
class ScriptedSource : public qf::RandomSource {
public:
    std::deque<uint32_t> values;
    uint32_t NextUInt32() override {
        if (values.empty()) return 0;
        uint32_t v = values.front();
        values.pop_front();
        return v;
    }
    float NextFloat01() override { return 0; }
};

// Rewards: 9000 is 0 gold, 9001..9003 are 10, 20, 30 gold, 9011 is 5 diamonds, 9020 one Ostrel fragment, 9021
// one infantry fragment.
inline const char* kRewards = R"({
  "9000": {"id": "9000", "rewardID": 9000, "rewardType": 1, "item_ID": "1", "rewardNum": "0"},
  "9001": {"id": "9001", "rewardID": 9001, "rewardType": 1, "item_ID": "1", "rewardNum": "10"},
  "9002": {"id": "9002", "rewardID": 9002, "rewardType": 1, "item_ID": "1", "rewardNum": "20"},
  "9003": {"id": "9003", "rewardID": 9003, "rewardType": 1, "item_ID": "1", "rewardNum": "30"},
  "9011": {"id": "9011", "rewardID": 9011, "rewardType": 1, "item_ID": "3", "rewardNum": "5"},
  "9020": {"id": "9020", "rewardID": 9020, "rewardType": 1, "item_ID": "30011", "rewardNum": "1"},
  "9021": {"id": "9021", "rewardID": 9021, "rewardType": 1, "item_ID": "30000", "rewardNum": "1"},
  "50000": {"id": "50000", "rewardID": 50000, "rewardType": 2, "item_ID": "3", "rewardNum": "20"}
})";

class EconomyTest : public playertest::PlayerTest {
protected:
    EconomyTest() : source_(std::make_shared<ScriptedSource>()), previous_(qf::Random::source()) {
        qf::Random::SetSource(source_);
    }
    ~EconomyTest() override { qf::Random::SetSource(previous_); }

    // Replaces tables of the copy (name -> JSON text), adds the test rewards to the reward table and loads it.
    void Tables(const std::vector<std::pair<std::string, std::string>>& tables) {
        for (const auto& [name, json] : tables) copy_.Table(name, json);
        {
            std::ifstream in(copy_.Path("Configs/奖励表.json"), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            qf::Json table = qf::ParseJson(text);
            const qf::Json extra = qf::ParseJson(kRewards);
            for (auto& [key, row] : extra.items()) table[key] = row;
            copy_.Write("Configs/奖励表.json", qf::DumpJson(table));
        }
        UseData(copy_.Root());
        ListenRewards();
    }

    void ListenRewards() {
        EventManager::Instance().AddListener(
            EventDictionary::领取了物品,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& args) {
                auto bonus = EventDictionary::领取了物品.GetArg1(args);
                rewards.push_back(bonus);
                reasons.push_back(EventDictionary::领取了物品.GetArg2(args).value_or("<null>"));
            }));
    }

    // Queues the next draws t of the weighted pick.
    void Draws(std::initializer_list<uint32_t> ts) {
        for (uint32_t t : ts) source_->values.push_back(t);
    }

    std::shared_ptr<ScriptedSource> source_;
    std::shared_ptr<qf::RandomSource> previous_;
    DataCopy copy_;
    std::vector<std::shared_ptr<GameBonus>> rewards;
    std::vector<std::string> reasons;
};

}  // namespace economytest
