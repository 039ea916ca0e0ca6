// The checker itself: each broken rule must be reported with its table, row and field.
#include "data/data_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unistd.h>
#include <utility>

#include "core/config/config_data.h"

namespace {

using qfdata::DataSet;
using qfdata::Json;
using qfdata::Report;

// Resolved once, on the first call, from the QF_SOURCE_DIR macro, which the build must define as a
// string literal. Both users, Baseline and DataFolderCopy, only read from this folder; tests that
// change files do so in a copy.
const std::filesystem::path& DataRoot() {
    static const std::filesystem::path root = std::filesystem::path(QF_SOURCE_DIR) / "data";
    return root;
}

// Loaded on the first call and then shared, so the folder is read once per process however many
// BrokenData cases run. It is const: a case has to copy it before changing anything.
const DataSet& Baseline() {
    static const DataSet data = [] {
        // Loader findings are dropped here because BrokenData looks only at what RunAllChecks
        // reports. A table that failed to load is simply absent, and a mutation that reaches for
        // it then throws from at().
        Report ignored;
        return qfdata::LoadDataSet(DataRoot(), ignored);
    }();
    return data;
}

// Looks up with at() at both levels, so a mistyped table or row key throws instead of quietly
// adding an empty entry. Assigning through [] on the result replaces a field or adds it. Don't
// hold the reference across adding or erasing rows in that table: ordered_json keeps members in a
// vector, and they move.
Json& Row(DataSet& d, const std::string& table, const std::string& key) {
    return d.tables.at(table).at(key);
}

// Moves the row `key` of `table` to position `index`.
void MoveRow(DataSet& d, const std::string& table, const std::string& key, size_t index) {
    // Row order is data here: ordered_json keeps insertion order, and rules such as "first row"
    // and "second row" depend on it. The table is therefore rebuilt in the new order instead of
    // being edited in place.
    Json& t = d.tables.at(table);
    Json moved = Json::object();
    // Taken by value, since the table it comes from is overwritten at the end.
    Json row = t.at(key);
    // Counts only the other rows already placed, so `index` is the row's position in the finished
    // table.
    size_t i = 0;
    for (auto& [k, v] : t.items()) {
        // With rows A, B, C, moving A to 1 skips A, places B (i becomes 1), then puts A before C:
        // B, A, C. When the row already stands at `index`, this line runs for it and again for the
        // next row; the second assignment hits the same key, so no duplicate appears.
        if (i == index) moved[key] = row;
        if (k != key) {
            moved[k] = v;
            ++i;
        }
    }
    // The loop inserts only in front of an existing row. Moving A to 2 in A, B, C ends the loop
    // with i at 2 and A still unplaced, so it is appended; an index past the end has the same
    // effect.
    if (!moved.contains(key)) moved[key] = row;
    t = std::move(moved);
}

// One way to break the baseline and the finding it must cause. The name becomes part of the gtest
// test name, so it must be unique in kMutations and use only letters, digits and underscores.
struct Mutation {
    std::string name;
    std::function<void(DataSet&)> apply;
    std::vector<std::string> expected;  // parts of one finding's text
    // Picks which list of the report is searched. A case that leaves it out expects an error; a
    // warning in its place does not pass.
    bool warning = false;               // the finding is a warning, not an error
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter, so it has to
// stay in the same namespace as Mutation.
std::ostream& operator<<(std::ostream& out, const Mutation& m) {
    return out << m.name;
}

// Holds no state of its own; the class only ties the parameter type to the test body and to the
// suite instantiated after the table.
class BrokenData : public testing::TestWithParam<Mutation> {};

TEST_P(BrokenData, IsReported) {
    // A full copy for each case, so that one mutation can't leak into the next and the order of
    // cases doesn't matter.
    DataSet data = Baseline();
    GetParam().apply(data);
    Report report;
    // All checks run, not just the one the case aims at. A mutation may break several rules at
    // once; the case passes as long as one finding matches, and extra findings are not counted
    // against it.
    qfdata::RunAllChecks(data, report);
    std::string all;
    // Gathers the whole list that is searched, so a failed case shows what was reported instead of
    // the expected finding.
    for (const auto& e : GetParam().warning ? report.Warnings() : report.Errors()) all += "\n  " + e.Text();
    if (GetParam().warning) {
        EXPECT_TRUE(report.HasWarning(GetParam().expected)) << "warnings found:" << all;
    } else {
        EXPECT_TRUE(report.HasError(GetParam().expected)) << "errors found:" << all;
    }
}

// The mutations edit the parsed data, not the files, so a case covers the checks and not the
// loader. A part like `关卡表 row "5" field enemyMod` must appear unbroken in the finding's text,
// while separate parts may come in any order but must share one finding. Cases lean on rows of the
// shipped tables: when such a row is renamed or removed there, its case has to follow.
const std::vector<Mutation> kMutations = {
    // form: JSON types are checked, not coerced
    {"IntGivenAsText",
     [](DataSet& d) { Row(d, "关卡表", "5")["enemyMod"] = "120"; },
     {"关卡表 row \"5\" field enemyMod", "JSON integer"}},
    {"IntBeyond32Bits",
     [](DataSet& d) { Row(d, "升级消耗表", "10000_3")["goldCost"] = 3000000000LL; },
     {"升级消耗表 row \"10000_3\" field goldCost", "32-bit"}},
    {"FloatGivenAsText",
     [](DataSet& d) { Row(d, "士兵表", "10000")["attackRange"] = "1.2"; },
     {"士兵表 row \"10000\" field attackRange", "JSON number"}},
    {"IntGivenAsFloat",
     [](DataSet& d) { Row(d, "等级表", "2")["inkCapacity"] = 110.5; },
     {"等级表 row \"2\" field inkCapacity", "JSON integer"}},
    {"BoolGivenAsInt",
     [](DataSet& d) { Row(d, "精选表", "1")["enable"] = 1; },
     {"精选表 row \"1\" field enable", "true or false"}},
    {"ReadFieldMissing",
     [](DataSet& d) { Row(d, "关卡表", "3").erase("rewardBox"); },
     {"关卡表 row \"3\" field rewardBox", "missing"}},
    {"KeyDiffersFromId",
     [](DataSet& d) { Row(d, "实体物件表", "3")["itemID"] = "2"; },
     {"实体物件表 row \"3\" field itemID", "row key"}},
    // settings
    {"SettingMissing", [](DataSet& d) { d.tables.at("综合配置表").erase("17"); }, {"综合配置表 row \"17\"", "missing"}},
    {"CyclePeriodZero",
     [](DataSet& d) { Row(d, "综合配置表", "3")["value"] = 0; },
     {"综合配置表 row \"3\" field value"}},
    {"StoreOpensAfterLastLevel",
     [](DataSet& d) { Row(d, "综合配置表", "22")["value"] = 100; },
     {"综合配置表 row \"22\" field value", "last level"}},
    // items
    {"EnumNameCase",
     [](DataSet& d) { Row(d, "实体物件表", "10003")["enumName"] = "catapult"; },
     {"实体物件表 row \"10003\" field enumName", "case matters"}},
    {"HeroNoneItem",
     [](DataSet& d) { Row(d, "实体物件表", "20004")["enumName"] = "None"; },
     {"实体物件表 row \"20004\" field enumName", "HeroItem.None"}},
    {"HeroRowBeforeDrawItem",
     [](DataSet& d) { MoveRow(d, "实体物件表", "20000", 0); },
     {"实体物件表 row \"10007\" field enumName", "first row"}},
    {"GoldIsNotItemOne",
     [](DataSet& d) { Row(d, "实体物件表", "1")["enumName"] = "Diamond"; },
     {"实体物件表 row \"1\"", "CurrencyId.Gold"}},
    // unlocks and soldiers
    {"UnknownCondition",
     [](DataSet& d) { Row(d, "解锁表", "102")["Condition"] = "C99999"; },
     {"解锁表 row \"102\" field Condition", "C99999"}},
    {"FreeUnlock",
     [](DataSet& d) { Row(d, "解锁条件表", "C10002")["value"] = 1; },
     {"解锁条件表 row \"C10002\" field value"}},
    {"ArcherNotSecond",
     [](DataSet& d) { MoveRow(d, "士兵表", "10001", 5); },
     {"士兵表 row \"10001\" field enable", "second row"}},
    {"JobTypeOutOfRange",
     [](DataSet& d) { Row(d, "士兵表", "10002")["type"] = 5; },
     {"士兵表 row \"10002\" field type"}},
    {"AlertShorterThanAttack",
     [](DataSet& d) { Row(d, "士兵表", "10001")["alertRange"] = 2.0; },
     {"士兵表 row \"10001\" field alertRange"}},
    {"SoldierSkillMissing",
     [](DataSet& d) { Row(d, "士兵表", "10000")["skillID"] = 999; },
     {"士兵表 row \"10000\" field skillID", "999"}},
    // soldier levels
    {"SecondStatRow",
     [](DataSet& d) {
         // A value copy, because adding a row to the same table can move the existing ones.
         Json copy = Row(d, "升级消耗表", "10000_3");
         // The id is changed along with the row key, so the row doesn't break the key rule. What
         // remains is a second row for the same item and level.
         copy["id"] = "extra";
         d.tables.at("升级消耗表")["extra"] = copy;
     },
     {"升级消耗表 row \"extra\" field level", "second row"}},
    {"LevelGap",
     [](DataSet& d) { d.tables.at("升级消耗表").erase("10001_15"); },
     {"升级消耗表", "10001 has no row at level 15"}},
    {"InkAboveEnemyPool",
     [](DataSet& d) { Row(d, "升级消耗表", "10000_1")["inkCost"] = 70.0; },
     {"升级消耗表 row \"10000_1\" field inkCost", "enemy ink"}},
    {"HeroInSoldierLevels",
     [](DataSet& d) { Row(d, "升级消耗表", "10000_30")["item_id"] = "20000"; },
     {"升级消耗表 row \"10000_30\" field item_id", "英雄升级表"}},
    // levels
    {"LevelSequenceGap",
     [](DataSet& d) { d.tables.at("关卡表").erase("50"); },
     {"关卡表 row \"51\" field level", "expected 50"}},
    {"FirstLevelIsBoss",
     [](DataSet& d) { Row(d, "关卡表", "1")["GameLevelModel"] = 2; },
     {"关卡表 row \"1\" field GameLevelModel", "level 1"}},
    {"EnemyLevelWithoutStage",
     [](DataSet& d) { Row(d, "关卡表", "12")["enemyLevel"] = 40; },
     {"关卡表 row \"12\" field enemyLevel", "40"}},
    {"BossWithoutStats",
     [](DataSet& d) { d.tables.at("怪物表").erase("10006_1"); },
     {"关卡表 row \"10\" field bossID", "怪物表"}},
    {"BossOnNormalLevel",
     [](DataSet& d) { Row(d, "关卡表", "11")["bossID"] = "10006"; },
     {"关卡表 row \"11\" field bossID", "empty"}},
    {"MissingLayout",
     [](DataSet& d) { Row(d, "关卡表", "30")["lineID"] = "99"; },
     {"关卡表 row \"30\" field lineID", "99"}},
    {"DiamondAsBox", [](DataSet& d) { Row(d, "关卡表", "7")["rewardBox"] = 3; }, {"关卡表 row \"7\" field rewardBox"}},
    {"DisabledEnemySoldier",
     [](DataSet& d) { Row(d, "关卡表", "4")["soldierID"] = "10000,10006"; },
     {"关卡表 row \"4\" field soldierID", "10006"}},
    {"EnemyHeroWithoutLevelRow",
     [](DataSet& d) { d.tables.at("英雄升级表").erase("20001_2"); },
     {"关卡表 row \"15\" field heroID", "20001"}},
    {"HeroIdNotDecimal",
     [](DataSet& d) { Row(d, "关卡表", "16")["heroID"] = "Ostrel"; },
     {"关卡表 row \"16\" field heroID", "decimal"}},
    // arenas
    {"ArenaOutOfOrder",
     [](DataSet& d) { Row(d, "地图表", "1001")["levelNo"] = 3; },
     {"地图表 row \"1001\" field levelNo"}},
    {"ArenaNeverOpens",
     [](DataSet& d) { Row(d, "地图表", "1003")["stageID"] = "12"; },
     {"地图表 row \"1003\" field stageID", "12"}},
    {"UnknownBaseSkin",
     [](DataSet& d) { Row(d, "地图表", "1002")["baseSkin"] = "basegreen1"; },
     {"地图表 row \"1002\" field baseSkin"}},
    // rewards
    {"GiftNotFirstOfType2",
     [](DataSet& d) {
         // The two rows trade roles: 50000 stops being of type 2 and 51001 becomes type 2. The
         // finding must sit on 51001 and name 50000.
         Row(d, "奖励表", "50000")["rewardType"] = 1;
         Row(d, "奖励表", "51001")["rewardType"] = 2;
     },
     {"奖励表 row \"51001\" field rewardType", "50000"}},
    {"AmountNotInteger",
     [](DataSet& d) { Row(d, "奖励表", "51002")["rewardNum"] = "1.5"; },
     {"奖励表 row \"51002\" field rewardNum", "64-bit"}},
    {"ZeroInGuaranteePool",
     [](DataSet& d) { Row(d, "奖励表", "57001")["rewardNum"] = "0"; },
     {"普通抽取表 row \"1\" field equipGuarantee", "57001"}},
    {"HeroBoxAsReward",
     [](DataSet& d) { Row(d, "奖励表", "57200")["item_ID"] = "40002"; },
     {"奖励表 row \"57200\" field item_ID"}},
    // draws
    {"MalformedPool",
     [](DataSet& d) { Row(d, "普通抽取表", "1")["heroRandom"] = "56101;30"; },
     {"普通抽取表 row \"1\" field heroRandom", "56101;30"}},
    {"PoolKeyMissing",
     [](DataSet& d) { Row(d, "新手引导抽取表", "31")["equipRandom"] = "99999,5"; },
     {"新手引导抽取表 row \"31\" field equipRandom", "99999"}},
    {"HighBoxGapAtLastBand",
     [](DataSet& d) { d.tables.at("大厅抽取表").erase("26"); },
     {"大厅抽取表", "type 2", "stage 7"}},
    {"NormalAndHighShareAnId",
     [](DataSet& d) {
         // Copied into the same table under id "1", a key that 普通抽取表 also has. Row key and id
         // agree, so the clash between the two tables is what the case shows.
         Json copy = Row(d, "高级抽取表", "11");
         copy["id"] = "1";
         d.tables.at("高级抽取表")["1"] = copy;
     },
     {"高级抽取表 row \"1\" field id", "普通抽取表"}},
    {"ZeroRounds",
     [](DataSet& d) { Row(d, "大厅抽取表", "21")["heroCircle"] = 0; },
     {"大厅抽取表 row \"21\" field heroCircle"}},
    // stages, store, gates
    {"StageGap", [](DataSet& d) { Row(d, "等级表", "5")["stageID"] = 6; }, {"等级表 row \"5\" field stageID"}},
    {"StageRewardMissing",
     [](DataSet& d) { Row(d, "等级表", "4")["rewardID"] = "54004,77777"; },
     {"等级表 row \"4\" field rewardID", "77777"}},
    {"OfferBuyType", [](DataSet& d) { Row(d, "精选表", "2")["buyType"] = 3; }, {"精选表 row \"2\" field buyType"}},
    {"OfferGrantsBox",
     [](DataSet& d) { Row(d, "精选表", "3")["item_ID"] = "40000"; },
     {"精选表 row \"3\" field item_ID"}},
    {"ExchangeWithoutCost", [](DataSet& d) { Row(d, "汇率表", "2")["cost"] = 0; }, {"汇率表 row \"2\" field cost"}},
    {"LaterGateGivesLess",
     [](DataSet& d) { Row(d, "广告突破表", "10000_20")["attPromotion"] = 1; },
     {"广告突破表 row \"10000_20\" field attPromotion"}},
    {"GateAboveTopLevel",
     [](DataSet& d) { Row(d, "广告突破表", "10000_20")["level"] = 31; },
     {"广告突破表 row \"10000_20\" field level"}},
    // skills, stars, heroes, fragments
    {"DescriptionBrace",
     [](DataSet& d) { Row(d, "技能表", "20101")["description"] = "造成{0}点伤害({1})"; },
     {"技能表 row \"20101\" field description"}},
    {"EffectMissing",
     [](DataSet& d) { d.tables.at("技能效果表").erase("E20103"); },
     {"技能表 row \"20103\" field effectID"}},
    {"StarSlotWrongLevel",
     [](DataSet& d) { Row(d, "升星表", "20000_3")["activeSkill1"] = "20102"; },
     {"升星表 row \"20000_3\" field activeSkill1", "level 2 at star 3"}},
    {"SoldierWithStarSkill",
     [](DataSet& d) { Row(d, "升星表", "10000_2")["passiveSkill"] = "30102"; },
     {"升星表 row \"10000_2\" field passiveSkill"}},
    {"StarGap", [](DataSet& d) { d.tables.at("升星表").erase("20003_2"); }, {"升星表", "20003 has no row at star 2"}},
    {"HeroIdMeansRandom",
     [](DataSet& d) {
         // Renames a hero by copying its row, erasing the old key and adding the new one. heroID
         // is set to match the new key, so the finding is about the value "2" itself and not about
         // a key that differs from its id.
         Json& heroes = d.tables.at("英雄表");
         Json row = heroes.at("20004");
         row["heroID"] = "2";
         heroes.erase("20004");
         heroes["2"] = row;
     },
     {"英雄表 row \"2\" field heroID", "other than 0, 1 and 2"}},
    {"HeroAlertShorterThanAttack",
     [](DataSet& d) { Row(d, "英雄表", "20001")["alertRange"] = 3.0; },
     {"英雄表 row \"20001\" field alertRange", "attackRange"}},
    {"HeroWithoutSkill",
     [](DataSet& d) { Row(d, "英雄表", "20002")["skillID"] = 0; },
     {"英雄表 row \"20002\" field skillID"}},
    {"WrongFragment",
     [](DataSet& d) { Row(d, "碎片映射", "10000")["fragmentID"] = "30001"; },
     {"碎片映射 row \"10000\" field fragmentID", "InfantryFragment"}},
    {"HeroWithoutFragment", [](DataSet& d) { d.tables.at("碎片映射").erase("20004"); }, {"碎片映射 row \"20004\""}},
    // layouts
    {"EnemyAreaDiffers",
     [](DataSet& d) { d.enemies.at("5")["row"] = 11; },
     {"EnemyData/5.json", "field row", "must fit"}},
    {"UnknownObstacleKind",
     [](DataSet& d) { d.obstacles.at("9")["barrierItems"][0]["barrierType"] = "-1"; },
     {"ObstacleData/9.json row \"barrierItems[0]\" field barrierType"}},
    {"PointOutsideArea",
     [](DataSet& d) { d.enemies.at("3")["lineItems"][1]["pointItems"][0]["x"] = 16.5; },
     {"EnemyData/3.json row \"lineItems[1].pointItems[0]\" field x"}},
    {"StrokeSetEmpty",
     [](DataSet& d) { d.enemies.at("8")["lineItems"] = Json::array(); },
     {"关卡表 row \"8\" field lineID"}},
    {"ObstacleGuideLevelWithEmptyBlock",
     [](DataSet& d) {
         // level rows are found by their level, whatever their keys
         Json rekeyed = Json::object();
         // Key "2" becomes "L2" while the row's content stays as it was. The expected text names
         // "L2", so the check must reach the row through its level and still report the key the
         // table uses.
         for (auto& [key, row] : d.tables.at("关卡表").items()) rekeyed["L" + key] = row;
         // Replaced only after the loop, which is still iterating over the old table.
         d.tables.at("关卡表") = rekeyed;
         // This "2" is a layout id in the obstacle map, not a level row key. The case expects a
         // warning, so errors that the new keys may cause have no effect on its result.
         d.obstacles.at("2")["barrierItems"] = Json::array();
     },
     {"关卡表 row \"L2\" field obstacleID", "teaches obstacles"},
     true},
    {"ObstacleRowAsText",
     [](DataSet& d) { d.obstacles.at("2")["row"] = "8"; },
     {"ObstacleData/2.json field row", "wrong JSON type"}},
    // ad table
    {"PlacementMissing",
     [](DataSet& d) {
         // Starts at begin() + 1 because record 0 is the header, which must stay in front. Each
         // later record whose first column is exactly "7" goes.
         auto& r = d.adRecords;
         r.erase(std::remove_if(r.begin() + 1, r.end(), [](const qfdata::CsvRecord& c) { return c.fields[0] == "7"; }),
                 r.end());
     },
     {"Ad/adInfo.csv row \"7\" field rit_scene"}},
    {"ShortAdRow", [](DataSet& d) { d.adRecords[3].fields.pop_back(); }, {"Ad/adInfo.csv", "fields, the header"}},
    {"AdColumnClashesWithRecord",
     [](DataSet& d) { d.adRecords[0].fields[3] = "result"; },
     {"Ad/adInfo.csv row \"header\" field result"}},
};

// The generator makes each case selectable by name, for example
// Rules/BrokenData.IsReported/LevelGap, instead of by a number that shifts when cases are added.
INSTANTIATE_TEST_SUITE_P(Rules, BrokenData, testing::ValuesIn(kMutations),
                         [](const testing::TestParamInfo<Mutation>& info) { return info.param.name; });

// The JSON library by default accepts a repeated name and keeps one value, so ParseStrict has to
// detect this itself. The error must quote the name.
TEST(StrictJson, RejectsRepeatedMemberNamesAtAnyDepth) {
    Json out;
    std::string error;
    EXPECT_FALSE(qfdata::ParseStrict(R"({"a":1,"a":2})", out, error));
    EXPECT_NE(error.find("\"a\""), std::string::npos) << error;
    // Cleared so that the next search can only match text from the second call.
    error.clear();
    // The repeated "y" sits in an object inside an array inside a row, which a check of the top
    // level alone would let through.
    EXPECT_FALSE(qfdata::ParseStrict(R"({"1":{"level":1,"x":[{"y":1,"y":2}]}})", out, error));
    EXPECT_NE(error.find("\"y\""), std::string::npos) << error;
    // the same name in sibling objects is fine
    EXPECT_TRUE(qfdata::ParseStrict(R"({"1":{"level":1},"2":{"level":2}})", out, error)) << error;
}

TEST(StrictJson, SkipsByteOrderMarkAndRejectsBrokenText) {
    Json out;
    std::string error;
    // The three bytes EF BB BF are the UTF-8 byte-order mark. The brace after them is no hex
    // digit, so it ends the last escape and starts the JSON text.
    EXPECT_TRUE(qfdata::ParseStrict("\xEF\xBB\xBF{\"1\":{\"value\":3}}", out, error)) << error;
    EXPECT_EQ(out["1"]["value"], 3);
    // The comma after the only row has no member following it, which JSON doesn't allow.
    EXPECT_FALSE(qfdata::ParseStrict(R"({"1":{"value":3},})", out, error));
    EXPECT_FALSE(qfdata::ParseStrict("{\"name\":\"\xC3\x28\"}", out, error));  // invalid UTF-8
    // Each object is valid alone, but the text must hold exactly one document, so parsing may not
    // stop after the first.
    EXPECT_FALSE(qfdata::ParseStrict(R"({"a":1} {"b":2})", out, error));
}

TEST(Csv, Utf8Validation) {
    EXPECT_TRUE(qfdata::IsUtf8("rit_scene,title\n1,金币广告激励\n"));
    // C3 opens a two-byte sequence and needs a second byte in 80..BF; 28 is a plain "(".
    EXPECT_FALSE(qfdata::IsUtf8("1,\xC3\x28"));    // broken sequence
    // These two bytes would decode to 2F, the slash, which fits in one byte.
    EXPECT_FALSE(qfdata::IsUtf8("\xC0\xAF"));      // overlong form
    // E9 announces three bytes and the text ends after two.
    EXPECT_FALSE(qfdata::IsUtf8("\xE9\x87"));      // cut short
    // The bytes follow the three-byte pattern but decode to U+D800, the first surrogate.
    EXPECT_FALSE(qfdata::IsUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(Csv, QuotingTrimmingAndBlankLines) {
    std::string error;
    // One input for several rules: spaces around a header name, an empty line, a comma and doubled
    // quotes inside quoted fields, and a last record with no line break after it.
    const auto records = qfdata::ParseCsv("rit_scene, title ,#note\n\n1,\"a, b\",\"say \"\"hi\"\"\"\n2,x,y", error);
    ASSERT_TRUE(error.empty()) << error;
    // Header plus two rows: the empty line makes no record, and the unterminated last line still
    // does.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"rit_scene", "title", "#note"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"1", "a, b", "say \"hi\""}));
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"2", "x", "y"}));
    // The quote before 1 is never closed, so the line break belongs to the field and the text ends
    // inside it.
    qfdata::ParseCsv("rit_scene\n\"1\n", error);
    EXPECT_NE(error.find("unbalanced"), std::string::npos);
}

// The loader reports unreadable and malformed files by path, and the tables after a bad one still load.
class DataFolderCopy : public testing::Test {
protected:
    // Gives each test its own writable copy of the data folder. The test name and process id in
    // the path keep tests that run in parallel processes apart.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qf_data_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; copying onto existing
        // files would throw.
        std::filesystem::remove_all(dir_);
        // Without the recursive option only the files directly in the folder would be copied, not
        // the subfolders with the tables and layouts.
        std::filesystem::copy(DataRoot(), dir_, std::filesystem::copy_options::recursive);
    }
    // gtest calls this after a failed assertion too, so the copy doesn't pile up in the temporary
    // folder.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Replaces the whole file, byte for byte; the folder in `rel` must already exist. The stream
    // is a temporary and closes at the end of the statement, so the text is on disk before a
    // following load.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    std::filesystem::path dir_;
};

// All the damage goes into one copy and one load, which also proves that a bad file doesn't stop
// the loader from reporting the others.
TEST_F(DataFolderCopy, MissingAndMalformedFilesAreReported) {
    std::filesystem::remove(dir_ / "Configs" / "陷阱表.json");
    std::filesystem::remove(dir_ / "Levels/LevelData/EnemyData/26.json");
    std::filesystem::remove(dir_ / "Ad/adInfo.csv");
    Write("Configs/汇率表.json", R"({"1":{"id":"1","id":"1"}})");
    // Valid JSON, but an array at the top, where a table must be an object of rows.
    Write("Configs/墨水量表.json", R"(["not", "an", "object"])");
    // The file is a proper object; only its row is a number. The finding therefore names the table
    // and row, where the other damaged files are reported by path.
    Write("Configs/技能效果表.json", R"({"E1": 5})");
    Report report;
    const DataSet data = qfdata::LoadDataSet(dir_, report);
    EXPECT_TRUE(report.HasError({"Configs/陷阱表.json", "missing"}));
    EXPECT_TRUE(report.HasError({"Levels/LevelData/EnemyData/26.json", "missing"}));
    EXPECT_TRUE(report.HasError({"Configs/汇率表.json", "\"id\" appears twice"}));
    EXPECT_TRUE(report.HasError({"Configs/墨水量表.json", "one JSON object"}));
    EXPECT_TRUE(report.HasError({"技能效果表 row \"E1\"", "JSON object"}));
    EXPECT_EQ(data.tables.count("碎片映射"), 1u);  // the last table still loads
    // A separate report, so the missing ad table has to be found by the checks and can't be
    // satisfied by a loader finding. The run also shows that the checks cope with absent tables.
    Report checks;
    qfdata::RunAllChecks(data, checks);
    EXPECT_TRUE(checks.HasError({"Ad/adInfo.csv", "missing"}));
}

// Ids 40 and 41 lie outside the fixed range 1..26, so the loader looks for them only because a
// level row names them: 40 has a file, 41 has none.
TEST_F(DataFolderCopy, LayoutNamedByALevelIsLoaded) {
    Write("Levels/LevelData/ObstacleData/40.json", R"({"id":"40","row":2,"column":16,"barrierItems":[]})");
    std::string table;
    {
        // The inner block closes the file before Write truncates and rewrites the same path.
        std::ifstream in(dir_ / "Configs" / "关卡表.json");
        table.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The ordered type keeps the level rows in their file order through parsing and dump().
    Json levels = Json::parse(table);
    levels["30"]["obstacleID"] = "40";
    levels["31"]["lineID"] = "41";
    Write("Configs/关卡表.json", levels.dump());
    Report report;
    const DataSet data = qfdata::LoadDataSet(dir_, report);
    EXPECT_EQ(data.obstacles.count("40"), 1u);
    EXPECT_TRUE(report.HasError({"Levels/LevelData/EnemyData/41.json", "missing"}));
}

}  // namespace

// ---- the checker's schemas against the game's records ----

namespace {

// Collects what a record's Describe names: each field with the kind of its C++ type.
struct FieldLister {
    // Kept in the order Describe names the fields, because the comparison with the checker's
    // schema is by position too.
    std::vector<std::pair<std::string, std::string>> fields;
    template <class T>
    void operator()(std::string_view name, T&) {
        // Stays "other" unless T is exactly one of the four types below. An int64_t or enum field
        // thus gets a kind the schema doesn't use, and the comparison fails instead of hiding the
        // new type.
        std::string kind = "other";
        if constexpr (std::is_same_v<T, int32_t>) kind = "int";
        if constexpr (std::is_same_v<T, float>) kind = "float";
        if constexpr (std::is_same_v<T, std::string>) kind = "text";
        if constexpr (std::is_same_v<T, bool>) kind = "bool";
        // The name is copied into a string, since a string_view doesn't own its characters.
        fields.emplace_back(std::string(name), kind);
    }
};

template <class R>
std::vector<std::pair<std::string, std::string>> DescribedFields() {
    // The record's values don't matter: the lister ignores them and uses only the names and the
    // deduced types.
    R record;
    FieldLister lister;
    record.Describe(lister);
    return lister.fields;
}

// The record type of each table, in the game's load order.
using TableRecords =
    std::tuple<ComprehensiveConfigData, UnlockData, UnlockConditionData, ItemData, InkData, RewardData, SoldierData,
               UpCostData, LevelData, ArenaData, LuckyDrawData, LuckyDrawData, LuckyDrawData, MainLuckyDrawData,
               StageData, PremiumData, CurrencyExchangeData, AdBreakthroughData, SkillData, SkillEffectData, UpStarData,
               TrapData, HeroData, HeroUpData, BossData, FragmentMapperData>;

}  // namespace

// The checker keeps its own field lists as an independent oracle; they must still describe the records the game
// maps, field by field and kind by kind, in the same table order.
TEST(TableSchemas, CheckerAndGameRecordsAgree) {
    const auto& gameNames = ConfigData::TableNames();
    const auto& checkerNames = qfdata::TableNames();
    // These size checks must stop the test, not just record a failure: the loop below indexes both
    // name lists up to the tuple's size without a bounds check.
    ASSERT_EQ(gameNames.size(), std::tuple_size_v<TableRecords>);
    ASSERT_EQ(checkerNames.size(), gameNames.size());
    // Expands at compile time to one call per table, in ascending order, since the record type
    // can't be picked by a run-time index. A mismatch in one table doesn't keep the later ones
    // from being compared.
    [&]<size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                const std::string table(gameNames[I]);
                EXPECT_EQ(checkerNames[I], table) << "table " << I;
                using Record = std::tuple_element_t<I, TableRecords>;
                // Compares whole lists, so a missing, extra, renamed, reordered or retyped field
                // fails. When a record gains a field, the checker's schema must gain it at the
                // same place.
                EXPECT_EQ(qfdata::TableSchema(table), DescribedFields<Record>()) << table;
            }(),
            ...);
    }
    (std::make_index_sequence<std::tuple_size_v<TableRecords>>{});
}
