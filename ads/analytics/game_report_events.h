/*
 * Describes the game's events as structs on StatData, each joining a fixed key to the members it
 * sends. The game sets the members, and Fields then hands them to the writer by name; the order of
 * those calls is the order of the fields. Values whose names depend on a slot or skill number are
 * not members but are appended by the setters of StartPlay and EndPlay. Records with the same
 * fields share a base and differ only in their key.
 */
#pragma once
// The game's analytics records.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/analytics/stat_data.h"

// A forward declaration is enough, since only pointers to the row appear here. It keeps the
// configuration headers out of every file that includes this one.
struct SoldierData;

// Serves as a scope for the record types and holds no data of its own.
struct GameReportEvents {
    struct PlaySession : StatData {
        static constexpr std::string_view kKey = "play_session";
        PlaySession() : StatData(kKey) {}
        // Numbers start at 0, so a record whose sender skips one still sends a defined value.
        int32_t duration = 0;
        void Fields(ArgsWriter& w) override { w("duration", duration); }
    };
    // Has no fields of its own: the key is the whole message, so Fields is not overridden.
    struct TrackingIOActivation : StatData {
        static constexpr std::string_view kKey = "reyun_activation";
        TrackingIOActivation() : StatData(kKey) {}
    };
    // SetSoldiers has to run before SetSoldiersCount. Without it soldiersIndex is empty, no id
    // finds a slot, and all four counts go out as "0".
    struct StartPlay : StatData {
        static constexpr std::string_view kKey = "start_play";
        StartPlay() : StatData(kKey) {}
        std::optional<std::string> ectype_map;
        int32_t ectype_id = 0;
        // Soldier item id -> slot 1..4 (not sent): links the unit counts to the slots.
        std::map<std::string, int32_t> soldiersIndex;

        // "soldier_{n}_name/_star/_lev" for n = 1..4; an empty slot gives "", "0", "0".
        StartPlay& SetSoldiers(const std::vector<const SoldierData*>& soldiers);
        // "hero", "hero_star", "hero_lev"; all three "" without a hero. KeyNotFoundError without a hero row.
        StartPlay& SetHero(const std::optional<std::string>& heroId);
        // "soldier_{n}_count" for n = 1..4 from the units drawn per soldier item id.
        StartPlay& SetSoldiersCount(const std::vector<std::pair<std::string, int32_t>>& soldiersCount);

        void Fields(ArgsWriter& w) override {
            w("ectype_map", ectype_map);
            w("ectype_id", ectype_id);
        }

    protected:
        // Lets EndPlay reuse the fields and setters under its own key. It is protected so that
        // other code cannot create a StartPlay with a foreign key.
        explicit StartPlay(std::string_view key) : StatData(key) {}
    };
    // Inherits the soldier and hero setters together with soldiersIndex, so the call order of
    // StartPlay holds here too. Those setters return StartPlay&, so SetSkillData cannot follow
    // them in one chain; call it first or on the object itself.
    struct EndPlay : StartPlay {
        static constexpr std::string_view kKey = "end_play";
        EndPlay() : StartPlay(kKey) {}
        std::optional<std::string> result;
        int32_t line_times = 0;
        int32_t soldier_total_num = 0;
        int32_t duration = 0;
        // "skill_{id}_name" (the grade-1 skill row's name) and "skill_{id}_count", in the map's order.
        EndPlay& SetSkillData(const std::vector<std::pair<std::string, int32_t>>& skillData);
        // Writes its own four fields first and the two inherited ones, ectype_map and ectype_id,
        // after them.
        void Fields(ArgsWriter& w) override {
            w("result", result);
            w("line_times", line_times);
            w("soldier_total_num", soldier_total_num);
            w("duration", duration);
            StartPlay::Fields(w);
        }
    };
    // The shared shape of the two coin records. It has no key itself; the inherited constructors
    // let each derived record pass its own.
    struct CoinRecord : StatData {
        using StatData::StatData;
        // Texts are optional so that one never set stays distinct from an empty one until it
        // reaches the writer.
        std::optional<std::string> item_type;
        int64_t item_num = 0;
        int64_t item_left = 0;
        std::optional<std::string> method;
        void Fields(ArgsWriter& w) override {
            w("item_type", item_type);
            w("item_num", item_num);
            w("item_left", item_left);
            w("method", method);
        }
    };
    struct GetCoins : CoinRecord {
        static constexpr std::string_view kKey = "get_coins";
        GetCoins() : CoinRecord(kKey) {}
    };
    // Sends the same four fields as GetCoins, so the key alone tells gaining from spending. A
    // field added to CoinRecord appears in both.
    struct CostCoins : CoinRecord {
        static constexpr std::string_view kKey = "cost_coins";
        CostCoins() : CoinRecord(kKey) {}
    };
    // Works like CoinRecord for items, with item_name in the second place and no item_left.
    struct ItemRecord : StatData {
        using StatData::StatData;
        std::optional<std::string> item_type, item_name;
        int64_t item_num = 0;
        std::optional<std::string> method;
        void Fields(ArgsWriter& w) override {
            w("item_type", item_type);
            w("item_name", item_name);
            w("item_num", item_num);
            w("method", method);
        }
    };
    struct GetItems : ItemRecord {
        static constexpr std::string_view kKey = "get_items";
        GetItems() : ItemRecord(kKey) {}
    };
    // The counterpart of GetItems, again told apart by its key only.
    struct CostItems : ItemRecord {
        static constexpr std::string_view kKey = "cost_items";
        CostItems() : ItemRecord(kKey) {}
    };
    struct QualityLevelUp : StatData {
        static constexpr std::string_view kKey = "quality_levelup";
        QualityLevelUp() : StatData(kKey) {}
        std::optional<std::string> method;
        // Always handed to the writer as a number, 0 if not set, while the three texts around it
        // may be unset.
        int32_t levelup = 0;
        std::optional<std::string> levelup_type, levelup_role_name;
        void Fields(ArgsWriter& w) override {
            w("method", method);
            w("levelup", levelup);
            w("levelup_type", levelup_type);
            w("levelup_role_name", levelup_role_name);
        }
    };
    // Declared for the kit's surface; nothing creates them.
    struct AppEnter : StatData {
        static constexpr std::string_view kKey = "app_enter";
        AppEnter() : StatData(kKey) {}
        std::optional<std::string> push_content;
        int64_t coin_left = 0, dem_left = 0;
        void Fields(ArgsWriter& w) override {
            w("push_content", push_content);
            w("coin_left", coin_left);
            w("dem_left", dem_left);
        }
    };
    // Sends the same two amounts as AppEnter in the same order, but without push_content.
    struct AppQuit : StatData {
        static constexpr std::string_view kKey = "app_quit";
        AppQuit() : StatData(kKey) {}
        int64_t coin_left = 0, dem_left = 0;
        void Fields(ArgsWriter& w) override {
            w("coin_left", coin_left);
            w("dem_left", dem_left);
        }
    };
};
