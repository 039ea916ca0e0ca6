/*
 * Models configuration table rows as plain structs that generic code can walk field by field.
 * Describe hands a visitor each field as a pair of JSON name and member reference, and kTypeName
 * lets template code name the record type without an object. Nothing here is virtual, so the
 * concrete type must be known at compile time. Records point at one another only through id
 * values, and nothing in the structs checks that such an id exists. Draw and shop records that
 * hold a stage range as text test it through StageRangeContains.
 */
#pragma once
// Record types of the configuration tables. Field names are the member names of the JSON files, spelled as the
// designers' tables spell them (misspellings included); every record is read-only once the tables are loaded.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/enum_info.h"

// Marks a type as a configuration table record.
struct IDataModel {};

// "a,b": true when a <= stage <= b. The upper bound is parsed only when the stage is not below the lower one;
// a bound that is read and missing or not an integer throws.
bool StageRangeContains(std::string_view stageID, int32_t stage);

struct ComprehensiveConfigData : IDataModel {
    static constexpr std::string_view kTypeName = "ComprehensiveConfigData";

    // The 24 general settings; the number is the row key of the setting.
    enum class Id : int32_t {
        // The numbers are written out because GetKey turns them into row keys. Inserting or
        // reordering settings must leave the existing numbers alone, or a lookup lands on another
        // setting's row.
        每日激励广告次数 = 1,
        激励广告CD = 2,
        激励广告重置时间 = 3,
        胜利广告奖励翻倍 = 4,
        失败广告奖励翻倍 = 5,
        失败奖励半分比 = 6,
        普通结算按钮出现延时 = 7,
        普通宝箱激活积分 = 8,
        高级宝箱激活积分 = 9,
        普通宝箱_大厅CD = 10,
        高级宝箱_大厅CD = 11,
        精选广告物品个数 = 12,
        精选钻石物品个数 = 13,
        精选刷新冷却时间 = 14,
        商店普通抽取广告冷却时间 = 15,
        商店普通抽取每日免费抽取次数 = 16,
        商店普通抽取次数重置时间 = 17,
        商店高级抽取广告冷却时间 = 18,
        商店高级抽取广告单次加速时间 = 19,
        商店金币广告兑换次数重置时间 = 20,
        离线收益饱和时间上限 = 21,
        商店系统解锁关卡 = 22,
        精选初始时间 = 23,
        英雄系统解锁关卡 = 24,
    };

    // Text, to match what GetKey returns: 激励广告CD is number 2, so its row must say "2". A row
    // saying "02" would be a different key.
    std::string configID;
    // Numbers in these records have initializers so that a field the visitor leaves untouched
    // reads as 0 and not as an indeterminate value. Strings start empty by themselves.
    int32_t value = 0;

    // The row key of a setting: its number as decimal text.
    static std::string GetKey(Id id);

    // V is anything callable with a name and a field reference. The members are passed as
    // non-const lvalues, so one Describe can serve a visitor that fills the record as well as one
    // that reads it. The price is that it can't be called on a const record. A new member stays
    // unknown to visitors until it gets a line here.
    template <class V>
    void Describe(V& v) {
        v("configID", configID);
        v("value", value);
    }
};

// Pairs each enumerator with its own spelling as text. The list is kept by hand, so a new setting
// needs an entry here as well as its number in the enum.
QF_ENUM_NAMES(ComprehensiveConfigData::Id, "Id", {ComprehensiveConfigData::Id::每日激励广告次数, "每日激励广告次数"},
              {ComprehensiveConfigData::Id::激励广告CD, "激励广告CD"},
              {ComprehensiveConfigData::Id::激励广告重置时间, "激励广告重置时间"},
              {ComprehensiveConfigData::Id::胜利广告奖励翻倍, "胜利广告奖励翻倍"},
              {ComprehensiveConfigData::Id::失败广告奖励翻倍, "失败广告奖励翻倍"},
              {ComprehensiveConfigData::Id::失败奖励半分比, "失败奖励半分比"},
              {ComprehensiveConfigData::Id::普通结算按钮出现延时, "普通结算按钮出现延时"},
              {ComprehensiveConfigData::Id::普通宝箱激活积分, "普通宝箱激活积分"},
              {ComprehensiveConfigData::Id::高级宝箱激活积分, "高级宝箱激活积分"},
              {ComprehensiveConfigData::Id::普通宝箱_大厅CD, "普通宝箱_大厅CD"},
              {ComprehensiveConfigData::Id::高级宝箱_大厅CD, "高级宝箱_大厅CD"},
              {ComprehensiveConfigData::Id::精选广告物品个数, "精选广告物品个数"},
              {ComprehensiveConfigData::Id::精选钻石物品个数, "精选钻石物品个数"},
              {ComprehensiveConfigData::Id::精选刷新冷却时间, "精选刷新冷却时间"},
              {ComprehensiveConfigData::Id::商店普通抽取广告冷却时间, "商店普通抽取广告冷却时间"},
              {ComprehensiveConfigData::Id::商店普通抽取每日免费抽取次数, "商店普通抽取每日免费抽取次数"},
              {ComprehensiveConfigData::Id::商店普通抽取次数重置时间, "商店普通抽取次数重置时间"},
              {ComprehensiveConfigData::Id::商店高级抽取广告冷却时间, "商店高级抽取广告冷却时间"},
              {ComprehensiveConfigData::Id::商店高级抽取广告单次加速时间, "商店高级抽取广告单次加速时间"},
              {ComprehensiveConfigData::Id::商店金币广告兑换次数重置时间, "商店金币广告兑换次数重置时间"},
              {ComprehensiveConfigData::Id::离线收益饱和时间上限, "离线收益饱和时间上限"},
              {ComprehensiveConfigData::Id::商店系统解锁关卡, "商店系统解锁关卡"},
              {ComprehensiveConfigData::Id::精选初始时间, "精选初始时间"},
              {ComprehensiveConfigData::Id::英雄系统解锁关卡, "英雄系统解锁关卡"});

struct UnlockData : IDataModel {
    static constexpr std::string_view kTypeName = "UnlockData";
    std::string unlockID;
    std::string item_ID;
    // The capital C is part of the JSON name. Member and key text are separate spellings, so
    // renaming the member alone leaves the data format as it is, while changing the string in
    // Describe alters it.
    std::string Condition;

    template <class V>
    void Describe(V& v) {
        v("unlockID", unlockID);
        v("item_ID", item_ID);
        v("Condition", Condition);
    }
};

struct UnlockConditionData : IDataModel {
    static constexpr std::string_view kTypeName = "UnlockConditionData";
    std::string conditionID;
    int32_t level = 0;
    int32_t value = 0;
    // Text here, while type in SoldierData and MainLuckyDrawData is an integer code. Code shared
    // between these records can't treat the field alike.
    std::string type;

    template <class V>
    void Describe(V& v) {
        v("conditionID", conditionID);
        v("level", level);
        v("value", value);
        v("type", type);
    }
};

struct ItemData : IDataModel {
    static constexpr std::string_view kTypeName = "ItemData";
    std::string itemID;
    std::string name;
    std::string info;
    // This and enumName are kept as plain strings. The record does not check that they name an
    // existing enum or enumerator, so a typing error in the table surfaces only where they are
    // resolved.
    std::string enumType;
    std::string enumName;
    std::string iconAtlas;
    std::string iconName;

    template <class V>
    void Describe(V& v) {
        v("itemID", itemID);
        v("name", name);
        v("info", info);
        v("enumType", enumType);
        v("enumName", enumName);
        v("iconAtlas", iconAtlas);
        v("iconName", iconName);
    }
};

struct InkData : IDataModel {
    static constexpr std::string_view kTypeName = "InkData";
    // This record has no text id. Level is an integer, so a lookup by text key has to convert it
    // first, for example 7 to "7".
    int32_t level = 0;
    int32_t inkCapacity = 0;
    int32_t goldCost = 0;
    int32_t enemyInk = 0;

    template <class V>
    void Describe(V& v) {
        v("level", level);
        v("inkCapacity", inkCapacity);
        v("goldCost", goldCost);
        v("enemyInk", enemyInk);
    }
};

struct RewardData : IDataModel {
    static constexpr std::string_view kTypeName = "RewardData";
    std::string id;
    // A number next to the text id of the row. LevelData and StageData hold their rewardID as
    // text, so matching them against this field needs a conversion, while matching against id does
    // not.
    int32_t rewardID = 0;
    int32_t rewardType = 0;
    std::string item_ID;
    // An int32_t ends at 2147483647, so an amount such as "5000000000" would not fit one. Whoever
    // uses the field has to parse it as 64 bits.
    std::string rewardNum;  // decimal text of a signed 64-bit amount

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("rewardID", rewardID);
        v("rewardType", rewardType);
        v("item_ID", item_ID);
        v("rewardNum", rewardNum);
    }
};

struct SoldierData : IDataModel {
    static constexpr std::string_view kTypeName = "SoldierData";
    std::string soliderID;
    std::string soliderName;
    int32_t displacement = 0;
    // Stored as the raw integer, as is quality below. Nothing limits it to the enum's values, so a
    // cast from here can give a value that no enumerator has.
    int32_t type = 0;  // JobType
    float attackRange = 0;
    float hurtRange = 0;
    float attackSpeed = 0;
    float movingSpeed = 0;
    float alertRange = 0;
    int32_t quality = 0;  // Quality
    int32_t skillID = 0;
    std::string describe;
    // Starts at 0, so a soldier whose row never sets the field does not count as being in the
    // game.
    int32_t enable = 0;  // 1: the soldier is in the game

    template <class V>
    void Describe(V& v) {
        v("soliderID", soliderID);
        v("soliderName", soliderName);
        v("displacement", displacement);
        v("type", type);
        v("attackRange", attackRange);
        v("hurtRange", hurtRange);
        v("attackSpeed", attackSpeed);
        v("movingSpeed", movingSpeed);
        v("alertRange", alertRange);
        v("quality", quality);
        v("skillID", skillID);
        v("describe", describe);
        v("enable", enable);
    }
};

struct UpCostData : IDataModel {
    static constexpr std::string_view kTypeName = "UpCostData";
    std::string id;
    int32_t level = 0;
    int32_t att = 0;
    int32_t hp = 0;
    int32_t goldCost = 0;
    // The one fractional cost in this record: 2.5 is kept as it is, where an int32_t like goldCost
    // would cut it to 2.
    float inkCost = 0;
    // The item reference is spelled item_id here, item_ID in RewardData and item_Id in ArenaData.
    // These are three different JSON names, so a Describe line copied between records must take
    // the spelling of its own table.
    std::string item_id;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("att", att);
        v("hp", hp);
        v("goldCost", goldCost);
        v("inkCost", inkCost);
        v("item_id", item_id);
    }
};

struct LevelData : IDataModel {
    static constexpr std::string_view kTypeName = "LevelData";
    std::string id;
    int32_t level = 0;
    // The default 0 is neither of the two modes, so a row without this field is not silently a
    // normal level.
    int32_t GameLevelModel = 0;  // 1 normal, 2 boss
    int32_t enemyLevel = 0;
    // A whole number, so scale in floating point or multiply before dividing: with 150, the
    // integer division 150 / 100 gives 1 and loses the half.
    int32_t enemyMod = 0;  // percent applied to enemy attack and hit points
    int32_t enemyProduce = 0;
    std::string soldierID;
    std::string heroID;
    int32_t baseHP = 0;
    int32_t lineProduce = 0;
    int32_t lineNum = 0;
    std::string lineID;
    std::string obstacleID;
    // Text, unlike the integer RewardData::rewardID. The two don't compare directly.
    std::string rewardID;
    int32_t stageEXP = 0;
    int32_t boxPoint = 0;
    std::string bossID;
    int32_t rewardBox = 0;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("GameLevelModel", GameLevelModel);
        v("enemyLevel", enemyLevel);
        v("enemyMod", enemyMod);
        v("enemyProduce", enemyProduce);
        v("soldierID", soldierID);
        v("heroID", heroID);
        v("baseHP", baseHP);
        v("lineProduce", lineProduce);
        v("lineNum", lineNum);
        v("lineID", lineID);
        v("obstacleID", obstacleID);
        v("rewardID", rewardID);
        v("stageEXP", stageEXP);
        v("boxPoint", boxPoint);
        v("bossID", bossID);
        v("rewardBox", rewardBox);
    }
};

struct ArenaData : IDataModel {
    static constexpr std::string_view kTypeName = "ArenaData";
    std::string id;
    std::string name;
    std::string item_Id;
    std::string obstacle;
    std::string navMesh;
    std::string baseSkin;  // DrawItem name of the home base
    int32_t levelNo = 0;
    // Text as in LuckyDrawData, but this record has no ContainsStage, so code that selects an
    // arena by stage has to interpret the field itself.
    std::string stageID;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("name", name);
        v("item_Id", item_Id);
        v("obstacle", obstacle);
        v("navMesh", navMesh);
        v("baseSkin", baseSkin);
        v("levelNo", levelNo);
        v("stageID", stageID);
    }
};

// Holds three parallel groups, for heroes, soldiers and equipment, each made of a guarantee text,
// a random text and a circle number. A change to the shape of one group usually has to be repeated
// in the other two, in the members and in Describe.
struct LuckyDrawData : IDataModel {
    static constexpr std::string_view kTypeName = "LuckyDrawData";
    std::string id;
    std::string stageID;  // "lowest,highest"
    std::string heroGuarantee;
    std::string heroRandom;
    int32_t heroCircle = 0;
    std::string soldierGuarantee;
    std::string soldierRandom;
    int32_t soldierCircle = 0;
    std::string equipGuarantee;
    std::string equipRandom;
    int32_t equipCircle = 0;

    // Both ends belong to the range: with "10,20", stages 10 and 20 match, while 9 and 21 do not.
    // Rows whose ranges overlap can match the same stage, and then the order of the search
    // decides.
    bool ContainsStage(int32_t Stage) const { return StageRangeContains(stageID, Stage); }

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("stageID", stageID);
        v("heroGuarantee", heroGuarantee);
        v("heroRandom", heroRandom);
        v("heroCircle", heroCircle);
        v("soldierGuarantee", soldierGuarantee);
        v("soldierRandom", soldierRandom);
        v("soldierCircle", soldierCircle);
        v("equipGuarantee", equipGuarantee);
        v("equipRandom", equipRandom);
        v("equipCircle", equipCircle);
    }
};

struct MainLuckyDrawData : IDataModel {
    static constexpr std::string_view kTypeName = "MainLuckyDrawData";
    std::string id;
    std::string stageID;
    std::string itemGuarantee;
    std::string itemRandom;
    // The only circle number in this record, so despite the prefix it stands beside the item texts
    // and not beside hero ones.
    int32_t heroCircle = 0;
    // The default 0 matches neither box, so a row that leaves out the field is found by no search
    // for type 1 or 2.
    int32_t type = 0;  // 1 normal box, 2 high box

    // A stageID without a comma does not fail for every stage. With "5", stage 3 returns false at
    // the lower bound, while stage 5 goes on to the missing upper bound and throws, so testing low
    // stages alone does not prove a table well formed.
    bool ContainsStage(int32_t Stage) const { return StageRangeContains(stageID, Stage); }

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("stageID", stageID);
        v("itemGuarantee", itemGuarantee);
        v("itemRandom", itemRandom);
        v("heroCircle", heroCircle);
        v("type", type);
    }
};

struct StageData : IDataModel {
    static constexpr std::string_view kTypeName = "StageData";
    std::string id;
    // A single stage number here, not the "lowest,highest" text that LuckyDrawData keeps under the
    // same name. Compare it directly; StageRangeContains does not take it.
    int32_t stageID = 0;
    int32_t stageEXP = 0;
    std::string rewardID;
    int32_t inkCapacity = 0;
    int32_t enemyInk = 0;
    int32_t diamond = 0;
    int32_t gold = 0;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("stageID", stageID);
        v("stageEXP", stageEXP);
        v("rewardID", rewardID);
        v("inkCapacity", inkCapacity);
        v("enemyInk", enemyInk);
        v("diamond", diamond);
        v("gold", gold);
    }
};

struct PremiumData : IDataModel {
    static constexpr std::string_view kTypeName = "PremiumData";
    std::string id;
    std::string item_ID;
    int32_t rewardNum = 0;
    // Starts at 0, which is neither kind of purchase, so code that branches on 1 and 2 must decide
    // what to do with a row that has no buyType.
    int32_t buyType = 0;  // 1 ad, 2 diamonds
    int32_t buyPrice = 0;
    int32_t discount = 0;
    std::string stageID;
    // A bool that starts true, the reverse of SoldierData's integer enable. A row that doesn't
    // mention the field stays on offer, and one has to be switched off explicitly.
    bool enable = true;

    // Looks at the range only and ignores enable, so a caller that wants rows on offer must test
    // both. The text is split and parsed again at each call, which matters in a loop over many
    // rows.
    bool ContainsStage(int32_t Stage) const { return StageRangeContains(stageID, Stage); }

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("item_ID", item_ID);
        v("rewardNum", rewardNum);
        v("buyType", buyType);
        v("buyPrice", buyPrice);
        v("discount", discount);
        v("stageID", stageID);
        v("enable", enable);
    }
};

struct CurrencyExchangeData : IDataModel {
    static constexpr std::string_view kTypeName = "CurrencyExchangeData";
    std::string id;
    std::string item_ID;
    // A 32-bit integer, not the decimal text that RewardData uses under the same name, so it holds
    // at most 2147483647 and needs no parsing.
    int32_t rewardNum = 0;
    int32_t buyType = 0;  // 1 ad, 2 diamonds
    // Plays the part that buyPrice has in PremiumData, under another JSON name. There is no
    // stageID either, so this record can't restrict an exchange to certain stages.
    int32_t cost = 0;
    int32_t buyTime = 0;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("item_ID", item_ID);
        v("rewardNum", rewardNum);
        v("buyType", buyType);
        v("cost", cost);
        v("buyTime", buyTime);
    }
};

struct AdBreakthroughData : IDataModel {
    static constexpr std::string_view kTypeName = "AdBreakthroughData";
    std::string id;
    int32_t level = 0;
    std::string target;
    // The JSON names keep AD in capitals, here and in ADWatch. The match with the table goes by
    // the exact string in Describe.
    int32_t ADTime = 0;
    int32_t ADWatch = 0;
    int32_t hpPromotion = 0;
    int32_t attPromotion = 0;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("target", target);
        v("ADTime", ADTime);
        v("ADWatch", ADWatch);
        v("hpPromotion", hpPromotion);
        v("attPromotion", attPromotion);
    }
};

struct SkillData : IDataModel {
    static constexpr std::string_view kTypeName = "SkillData";
    std::string id;
    // Separate from the row's own id, and stored next to skillLevel, so several rows can share one
    // skillID and differ in level. A search by skillID alone may then stop at the wrong level.
    int32_t skillID = 0;
    int32_t skillType = 0;
    int32_t skillLevel = 0;
    float CD = 0;
    // Text like SkillEffectData::effectID, so one id can be compared with the other without
    // conversion.
    std::string effectID;
    std::string description;
    std::string remark;
    std::string skillIcon;
    std::string skillName;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("skillID", skillID);
        v("skillType", skillType);
        v("skillLevel", skillLevel);
        v("CD", CD);
        v("effectID", effectID);
        v("description", description);
        v("remark", remark);
        v("skillIcon", skillIcon);
        v("skillName", skillName);
    }
};

struct SkillEffectData : IDataModel {
    static constexpr std::string_view kTypeName = "SkillEffectData";
    // The row's id is called effectID in this table, not id, so generic code can't count on a
    // member named id in every record.
    std::string effectID;
    int32_t effectType = 0;
    float value = 0;
    std::string description;

    template <class V>
    void Describe(V& v) {
        v("effectID", effectID);
        v("effectType", effectType);
        v("value", value);
        v("description", description);
    }
};

struct UpStarData : IDataModel {
    static constexpr std::string_view kTypeName = "UpStarData";
    std::string id;
    int32_t starLevel = 0;
    std::string target;
    int32_t fragment = 0;
    int32_t hpPromotion = 0;
    int32_t attPromotion = 0;
    // Text here but an integer in HeroData, so the same skill has to be converted before the two
    // fields can be compared.
    std::string passiveSkill;
    // The active skills are three fixed members, not a list. A fourth one needs a new member, a
    // line in Describe and a change in whatever code goes through the three.
    std::string activeSkill1;
    std::string activeSkill2;
    std::string activeSkill3;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("starLevel", starLevel);
        v("target", target);
        v("fragment", fragment);
        v("hpPromotion", hpPromotion);
        v("attPromotion", attPromotion);
        v("passiveSkill", passiveSkill);
        v("activeSkill1", activeSkill1);
        v("activeSkill2", activeSkill2);
        v("activeSkill3", activeSkill3);
    }
};

struct TrapData : IDataModel {
    static constexpr std::string_view kTypeName = "TrapData";
    std::string id;
    std::string trapName;
    float hurt = 0;
    float attackSpeed = 0;
    float periodTime = 0;
    float flyAngle = 0;
    // Both distances are whole numbers, while the other measures of a trap are floats. A fraction
    // such as 1.5 can't be represented here.
    int32_t distanceSmall = 0;
    int32_t distanceBig = 0;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("trapName", trapName);
        v("hurt", hurt);
        v("attackSpeed", attackSpeed);
        v("periodTime", periodTime);
        v("flyAngle", flyAngle);
        v("distanceSmall", distanceSmall);
        v("distanceBig", distanceBig);
    }
};

struct HeroData : IDataModel {
    static constexpr std::string_view kTypeName = "HeroData";
    std::string heroID;
    std::string heroName;
    float attackRange = 0;
    // An integer, while SoldierData::hurtRange is a float. Code shared by heroes and soldiers
    // should compute in float, or a soldier's 1.5 becomes 1.
    int32_t hurtRange = 0;
    float attackSpeed = 0;
    float movingSpeed = 0;
    float alertRange = 0;
    int32_t quality = 0;
    int32_t skillID = 0;
    int32_t passiveSkill = 0;
    std::string describe;
    // An integer that starts at 0, like the field of the same name in SoldierData and unlike the
    // bool in PremiumData.
    int32_t enable = 0;

    template <class V>
    void Describe(V& v) {
        v("heroID", heroID);
        v("heroName", heroName);
        v("attackRange", attackRange);
        v("hurtRange", hurtRange);
        v("attackSpeed", attackSpeed);
        v("movingSpeed", movingSpeed);
        v("alertRange", alertRange);
        v("quality", quality);
        v("skillID", skillID);
        v("passiveSkill", passiveSkill);
        v("describe", describe);
        v("enable", enable);
    }
};

// Same fields as UpCostData except inkCost, which has no counterpart here. The types are
// unrelated, so code for both has to be a template.
struct HeroUpData : IDataModel {
    static constexpr std::string_view kTypeName = "HeroUpData";
    std::string id;
    int32_t level = 0;
    int32_t att = 0;
    int32_t hp = 0;
    int32_t goldCost = 0;
    std::string item_id;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("att", att);
        v("hp", hp);
        v("goldCost", goldCost);
        v("item_id", item_id);
    }
};

// The level row without any cost field: attack and hit points per level are all it offers beside
// the ids.
struct BossData : IDataModel {
    static constexpr std::string_view kTypeName = "BossData";
    std::string id;
    int32_t level = 0;
    int32_t att = 0;
    int32_t hp = 0;
    std::string item_id;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("att", att);
        v("hp", hp);
        v("item_id", item_id);
    }
};

struct FragmentMapperData : IDataModel {
    static constexpr std::string_view kTypeName = "FragmentMapperData";
    std::string soliderID;
    // Text on both sides of the mapping, so soliderID can be compared directly with the text id in
    // SoldierData.
    std::string fragmentID;
    std::string soliderName;

    template <class V>
    void Describe(V& v) {
        v("soliderID", soliderID);
        v("fragmentID", fragmentID);
        v("soliderName", soliderName);
    }
};

// Records of the same family that no table uses; kept so older data files still map.
struct UnitData : IDataModel {
    static constexpr std::string_view kTypeName = "UnitData";
    // The JSON names of this record begin with capitals, so "Id" and "Name" do not match a table
    // that writes "id" and "name" when names are compared by case.
    int32_t Id = 0;
    std::string Name;
    float AttackRange = 0;
    float AttackSpeed = 0;
    float Speed = 0;
    int32_t Consumption = 0;
    float AlertRange = 0;
    int32_t Rarity = 0;
    std::string Info;

    template <class V>
    void Describe(V& v) {
        v("Id", Id);
        v("Name", Name);
        v("AttackRange", AttackRange);
        v("AttackSpeed", AttackSpeed);
        v("Speed", Speed);
        v("Consumption", Consumption);
        v("AlertRange", AlertRange);
        v("Rarity", Rarity);
        v("Info", Info);
    }
};

// Per-kind level rows of the first soldier kinds; same shape for all four.
struct KindLevelData : IDataModel {
    // This base has no kTypeName of its own, so it can't stand for a table by itself. The derived
    // kinds supply the name.
    std::string id;
    int32_t level = 0;
    int32_t att = 0;
    int32_t hp = 0;
    int32_t goldCost = 0;
    // A whole number, unlike the float inkCost in UpCostData.
    int32_t inkCost = 0;

    // Shared by the derived kinds through inheritance. A kind that gains a field needs a Describe
    // of its own, which hides this one and so must also pass on the six fields listed here.
    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("level", level);
        v("att", att);
        v("hp", hp);
        v("goldCost", goldCost);
        v("inkCost", inkCost);
    }
};
// Adds only the name. Being a separate type is what matters: template code reads
// InfantryData::kTypeName at compile time, and through a KindLevelData reference the name can't be
// reached.
struct InfantryData : KindLevelData {
    static constexpr std::string_view kTypeName = "InfantryData";
};
struct ArcherData : KindLevelData {
    static constexpr std::string_view kTypeName = "ArcherData";
};
struct CalvaryData : KindLevelData {
    static constexpr std::string_view kTypeName = "CalvaryData";
};
// A further kind follows the same pattern, with a distinct name so that it isn't mistaken for one
// of these.
struct CatapultData : KindLevelData {
    static constexpr std::string_view kTypeName = "CatapultData";
};
