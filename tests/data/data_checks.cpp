/*
 * Loads a game's configuration tables, layout files and ad table from a directory and checks them,
 * collecting errors and warnings in a Report. LoadDataSet parses the files into a DataSet and
 * reports JSON files it cannot use; RunAllChecks then passes that DataSet through the functions
 * listed in AllChecks, which read it and append findings. Most checks build their own Facts, a set
 * of lookups derived from the tables, so no state passes from one check to another. Field readers
 * return defaults for wrongly typed values, because CheckForm reports those, and a table that
 * failed to load is seen as empty.
 */
#include "data/data_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

namespace qfdata {

// ---------------------------------------------------------------------------------------------------------
// Findings
// ---------------------------------------------------------------------------------------------------------

std::string Finding::Text() const {
    // The result reads like: 士兵表 row "5" field type: message. Empty row and field parts are left
    // out, so a finding about a whole table is just the table and the message. AnyHas searches
    // this exact text, so changing the wording here changes what HasError and HasWarning match.
    std::string text = table;
    if (!row.empty()) text += " row \"" + row + "\"";
    if (!field.empty()) text += " field " + field;
    return text + ": " + message;
}

// The strings come in by value and are moved into the stored finding, so callers can pass
// literals, temporaries or concatenations alike. Findings keep the order in which they were
// reported.
void Report::Error(std::string table, std::string row, std::string field, std::string message) {
    errors_.push_back({std::move(table), std::move(row), std::move(field), std::move(message)});
}

void Report::Warn(std::string table, std::string row, std::string field, std::string message) {
    warnings_.push_back({std::move(table), std::move(row), std::move(field), std::move(message)});
}

namespace {
// A finding matches when its text contains all the parts, in any order; parts spread over two
// findings do not count. With an empty parts list the first finding matches at once, so the result
// is then simply whether there are findings at all.
bool AnyHas(const std::vector<Finding>& findings, const std::vector<std::string>& parts) {
    for (const Finding& f : findings) {
        // The text is built once per finding and searched for each part, so a part may also match
        // the table name, the quoted row key or the field name, not just the message.
        const std::string text = f.Text();
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const std::string& p) { return text.find(p) != std::string::npos; })) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Looks at errors only; a problem reported through Warn is found by HasWarning instead. The parts
// must all occur in one and the same error.
bool Report::HasError(const std::vector<std::string>& parts) const {
    return AnyHas(errors_, parts);
}

bool Report::HasWarning(const std::vector<std::string>& parts) const {
    return AnyHas(warnings_, parts);
}

// ---------------------------------------------------------------------------------------------------------
// Table layout: names in load order and the fields of each record
// ---------------------------------------------------------------------------------------------------------

namespace {

// The order of the values matters: TableSchema uses them as indexes into its list of kind names,
// so a new or moved value needs the same change there.
enum class Kind { Int, Float, Str, Bool };

// One expected member of a table row. CheckForm compares the name with the JSON member exactly,
// including case, and the kind decides which JSON type is accepted. A field that is absent gives
// an error when read is true and normally a warning when it is false.
struct FieldDef {
    const char* name;
    Kind kind;
    bool read;  // the game reads the field: it must be present
};

using Fields = std::vector<FieldDef>;

// One-letter aliases keep the layout table below narrow enough to read as a table.
constexpr Kind I = Kind::Int;
constexpr Kind F = Kind::Float;
constexpr Kind S = Kind::Str;
constexpr Kind B = Kind::Bool;

// Shared by the three draw tables with the same columns. It is copied into the list in TableDefs
// on the first call there, so that first call has to come after this file's globals have been
// initialised, not from another file's static initialiser.
const Fields kLuckyDraw = {{"id", S, true},
                           {"stageID", S, true},
                           {"heroGuarantee", S, true},
                           {"heroRandom", S, true},
                           {"heroCircle", I, true},
                           {"soldierGuarantee", S, true},
                           {"soldierRandom", S, true},
                           {"soldierCircle", I, true},
                           {"equipGuarantee", S, true},
                           {"equipRandom", S, true},
                           {"equipCircle", I, true}};

// The single description of all config tables. A name here is at once the file name under Configs
// (without .json), the key in DataSet::tables and the table name in findings. The order is the
// load order. Field names must copy the spelling of the JSON, which differs between tables:
// item_ID, item_Id and item_id all occur.
const std::vector<std::pair<std::string, Fields>>& TableDefs() {
    static const std::vector<std::pair<std::string, Fields>> defs = {
        {"综合配置表", {{"configID", S, false}, {"value", I, true}}},
        {"解锁表", {{"unlockID", S, false}, {"item_ID", S, true}, {"Condition", S, true}}},
        {"解锁条件表", {{"conditionID", S, false}, {"level", I, false}, {"value", I, true}, {"type", S, true}}},
        {"实体物件表",
         {{"itemID", S, true},
          {"name", S, true},
          {"info", S, false},
          {"enumType", S, true},
          {"enumName", S, true},
          {"iconAtlas", S, true},
          {"iconName", S, true}}},
        {"墨水量表", {{"level", I, false}, {"inkCapacity", I, false}, {"goldCost", I, true}, {"enemyInk", I, false}}},
        {"奖励表",
         {{"id", S, true},
          {"rewardID", I, false},
          {"rewardType", I, true},
          {"item_ID", S, true},
          {"rewardNum", S, true}}},
        {"士兵表",
         {{"soliderID", S, true},
          {"soliderName", S, true},
          {"displacement", I, false},
          {"type", I, true},
          {"attackRange", F, true},
          {"hurtRange", F, false},
          {"attackSpeed", F, true},
          {"movingSpeed", F, true},
          {"alertRange", F, true},
          {"quality", I, true},
          {"skillID", I, true},
          {"describe", S, true},
          {"enable", I, true}}},
        {"升级消耗表",
         {{"id", S, false},
          {"level", I, true},
          {"att", I, true},
          {"hp", I, true},
          {"goldCost", I, true},
          {"inkCost", F, true},
          {"item_id", S, true}}},
        {"关卡表",
         {{"id", S, false},
          {"level", I, true},
          {"GameLevelModel", I, true},
          {"enemyLevel", I, true},
          {"enemyMod", I, true},
          {"enemyProduce", I, true},
          {"soldierID", S, true},
          {"heroID", S, true},
          {"baseHP", I, true},
          {"lineProduce", I, false},
          {"lineNum", I, false},
          {"lineID", S, true},
          {"obstacleID", S, true},
          {"rewardID", S, true},
          {"stageEXP", I, true},
          {"boxPoint", I, true},
          {"bossID", S, true},
          {"rewardBox", I, true}}},
        {"地图表",
         {{"id", S, true},
          {"name", S, true},
          {"item_Id", S, true},
          {"obstacle", S, true},
          {"navMesh", S, false},
          {"baseSkin", S, true},
          {"levelNo", I, true},
          {"stageID", S, true}}},
        {"新手引导抽取表", kLuckyDraw},
        {"普通抽取表", kLuckyDraw},
        {"高级抽取表", kLuckyDraw},
        {"大厅抽取表",
         {{"id", S, true},
          {"stageID", S, true},
          {"itemGuarantee", S, true},
          {"itemRandom", S, true},
          {"heroCircle", I, true},
          {"type", I, true}}},
        {"等级表",
         {{"id", S, false},
          {"stageID", I, true},
          {"stageEXP", I, true},
          {"rewardID", S, true},
          {"inkCapacity", I, true},
          {"enemyInk", I, true},
          {"diamond", I, true},
          {"gold", I, true}}},
        {"精选表",
         {{"id", S, true},
          {"item_ID", S, true},
          {"rewardNum", I, true},
          {"buyType", I, true},
          {"buyPrice", I, true},
          {"discount", I, true},
          {"stageID", S, true},
          {"enable", B, false}}},
        {"汇率表",
         {{"id", S, true},
          {"item_ID", S, true},
          {"rewardNum", I, true},
          {"buyType", I, true},
          {"cost", I, true},
          {"buyTime", I, true}}},
        {"广告突破表",
         {{"id", S, false},
          {"level", I, true},
          {"target", S, true},
          {"ADTime", I, true},
          {"ADWatch", I, false},
          {"hpPromotion", I, true},
          {"attPromotion", I, true}}},
        {"技能表",
         {{"id", S, true},
          {"skillID", I, true},
          {"skillType", I, false},
          {"skillLevel", I, true},
          {"CD", F, true},
          {"effectID", S, true},
          {"description", S, true},
          {"remark", S, false},
          {"skillIcon", S, true},
          {"skillName", S, true}}},
        {"技能效果表",
         {{"effectID", S, true}, {"effectType", I, false}, {"value", F, true}, {"description", S, false}}},
        {"升星表",
         {{"id", S, false},
          {"starLevel", I, true},
          {"target", S, true},
          {"fragment", I, true},
          {"hpPromotion", I, true},
          {"attPromotion", I, true},
          {"passiveSkill", S, true},
          {"activeSkill1", S, true},
          {"activeSkill2", S, true},
          {"activeSkill3", S, true}}},
        {"陷阱表",
         {{"id", S, false},
          {"trapName", S, false},
          {"hurt", F, false},
          {"attackSpeed", F, false},
          {"periodTime", F, false},
          {"flyAngle", F, false},
          {"distanceSmall", I, false},
          {"distanceBig", I, false}}},
        {"英雄表",
         {{"heroID", S, true},
          {"heroName", S, true},
          {"attackRange", F, true},
          {"hurtRange", I, false},
          {"attackSpeed", F, true},
          {"movingSpeed", F, true},
          {"alertRange", F, true},
          {"quality", I, true},
          {"skillID", I, true},
          {"passiveSkill", I, false},
          {"describe", S, false},
          {"enable", I, false}}},
        {"英雄升级表",
         {{"id", S, false},
          {"level", I, true},
          {"att", I, true},
          {"hp", I, true},
          {"goldCost", I, true},
          {"item_id", S, true}}},
        {"怪物表", {{"id", S, false}, {"level", I, true}, {"att", I, true}, {"hp", I, true}, {"item_id", S, true}}},
        {"碎片映射", {{"soliderID", S, false}, {"fragmentID", S, true}, {"soliderName", S, false}}},
    };
    // Returns a reference to a function-local static, so the references that callers take to names
    // and field lists stay valid for the rest of the program.
    return defs;
}

// Enum value names, exactly as the code spells them.
const std::vector<std::string> kDrawItems = {
    "Infantry", "Archer",   "Calvary", "Catapult", "BasePurple1", "BaseOrange1", "TempBoss",   "Brannoc",
    "Suicide",  "IronFist", "Rocket",  "Pirate",   "Berserker",   "FireDragon",  "BaseGreen1", "TempBoss0"};
// These ten, the three bases, the two bosses and Brannoc together make up the 16 values of
// kDrawItems. A new draw item therefore belongs in kDrawItems and, if it is a soldier, here as
// well, or IsKind will refuse it.
const std::vector<std::string> kSoldierKinds = {"Infantry", "Archer", "Calvary", "Catapult",  "Suicide",
                                                "IronFist", "Rocket", "Pirate",  "Berserker", "FireDragon"};
// The values accepted for baseSkin in the arena table. CheckItems also asks for a DrawItem row for
// each skin that an arena uses.
const std::vector<std::string> kBaseKinds = {"BasePurple1", "BaseOrange1", "BaseGreen1"};
// Bosses may have rows in the soldier table, but CheckSoldiers does not let them be enabled as
// cards.
const std::vector<std::string> kBossKinds = {"TempBoss", "TempBoss0"};
// Holds None because it is a real value of the enum, so CheckItems can recognise it and then
// refuse it with its own message.
const std::vector<std::string> kHeroItems = {"None", "Brannoc", "Ostrel", "Tavish", "Merrowin", "Ysolde"};
// The same list without None: each of these must have a HeroItem row.
const std::vector<std::string> kHeroes = {"Brannoc", "Ostrel", "Tavish", "Merrowin", "Ysolde"};
// One fragment per soldier kind and per hero, 10 + 5 = 15. Each name is the unit's name followed
// by "Fragment"; CheckFragments builds the expected name that way, so a fragment that breaks the
// pattern could not be mapped.
const std::vector<std::string> kFragments = {
    "InfantryFragment", "ArcherFragment", "CalvaryFragment", "CatapultFragment",  "SuicideFragment",
    "IronFistFragment", "RocketFragment", "PirateFragment",  "BerserkerFragment", "FireDragonFragment",
    "BrannocFragment",  "OstrelFragment", "TavishFragment",  "MerrowinFragment",  "YsoldeFragment"};
const std::vector<std::string> kCurrencies = {"Gold", "Diamond"};
// All six need an item row for their pictures, but just Normal and High are accepted as level
// boxes and as reward items.
const std::vector<std::string> kBoxTypes = {"Normal", "High", "HeroNormal", "HeroHigh", "SoldierNormal", "SoldierHigh"};
// Item types that map to no enum: arenas and the stage-experience display item.
const std::set<std::string> kNonEnumTypes = {"Arena", "Exp"};

// Returns the allowed names for an item type, or an empty list for a type that is not an enum.
// CheckItems uses that emptiness as its test for "is this an enum", so a known type must not be
// given an empty list.
const std::vector<std::string>& EnumValues(const std::string& type) {
    static const std::map<std::string, std::vector<std::string>> values = {
        {"DrawItem", kDrawItems},    {"HeroItem", kHeroItems},   {"Fragment", kFragments},
        {"CurrencyId", kCurrencies}, {"MainBoxType", kBoxTypes},
    };
    // Static so that the reference returned for an unknown type still refers to a living object.
    static const std::vector<std::string> none;
    auto it = values.find(type);
    return it == values.end() ? none : it->second;
}

// Exact, case-sensitive linear search; the lists are short.
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Number of standard layout files, numbered from 1. The loader requires each of them for both
// obstacles and enemies, and CheckLayouts uses the same count for levels whose lineID is "0".
constexpr int kLayoutCount = 26;
// Settings are keyed "1" up to this number. The message in CheckSettings spells out "24", so the
// two have to change together.
constexpr int kSettingCount = 24;
// The 32-bit limits are held as 64-bit values so that values read by GetInt can be compared with
// them without narrowing first.
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
// Names that a column of the ad table must not use; CheckAdTable reports a header that repeats one
// of them.
const std::set<std::string> kAdRecordFields = {"ad_type", "code_id", "rewardAdId", "result", "error", "key"};

// ---------------------------------------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------------------------------------

std::vector<std::string> Split(const std::string& text, char sep) {
    // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part, not
    // none. Callers that treat an empty list as "nothing" therefore test the text before they look
    // at the parts.
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator behind it, so it is added here; this is also where the single
    // empty part for an empty text comes from.
    parts.push_back(part);
    return parts;
}

// Strict decimal integer: optional '-', digits only, in [lo, hi].
std::optional<int64_t> ParseInteger(const std::string& text, int64_t lo, int64_t hi) {
    // Rejects blanks, a plus sign, a decimal point and a lone "-". Leading zeros are accepted, so
    // "007" gives 7; callers that need the canonical spelling compare std::to_string of the result
    // with the text.
    if (text.empty()) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    // The wider type holds the magnitude of the smallest 64-bit number, 9223372036854775808,
    // before the sign is applied; as an int64_t that would overflow.
    __int128 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stops long digit strings early. A value that passes is at most 2^64, so the next step of
        // times ten plus a digit still fits in 128 bits and cannot overflow.
        if (value > (static_cast<__int128>(1) << 64)) return std::nullopt;
    }
    // The sign is applied before the range test, so lo and hi are compared with the real value.
    if (text[0] == '-') value = -value;
    if (value < lo || value > hi) return std::nullopt;
    return static_cast<int64_t>(value);
}

// The range is that of a 32-bit integer, but the result is an int64_t, so callers can add to it or
// compare it with 64-bit values without conversion.
std::optional<int64_t> ParseInt32(const std::string& text) {
    return ParseInteger(text, kInt32Min, kInt32Max);
}
std::optional<int64_t> ParseInt64(const std::string& text) {
    return ParseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

// Returns null both when the member is absent and when row is not an object, so callers need one
// test. The pointer refers into row itself and is valid only as long as row lives and is not
// changed.
const Json* Member(const Json& row, const char* field) {
    if (!row.is_object()) return nullptr;
    auto it = row.find(field);
    return it == row.end() ? nullptr : &*it;
}

// Field readers: the types are checked by the form check; a value of the wrong type reads as the default.
int64_t GetInt(const Json& row, const char* field) {
    // A number written with a fraction, such as 2.0, is not an integer for the JSON library and
    // reads as 0.
    const Json* v = Member(row, field);
    if (v == nullptr || !v->is_number_integer()) return 0;
    // An unsigned value above the signed range is capped at INT64_MAX; a plain conversion would
    // turn it negative and could let it pass a "not too big" test.
    if (v->is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(v->get<uint64_t>(), INT64_MAX));
    return v->get<int64_t>();
}

// Integers are accepted too, so a cell holding 3 reads as 3.0, in line with CheckForm, which
// accepts any JSON number for a float field.
double GetFloat(const Json& row, const char* field) {
    const Json* v = Member(row, field);
    return v != nullptr && v->is_number() ? v->get<double>() : 0.0;
}

// An absent string and an empty one look the same to the caller. CheckForm tells them apart, as it
// reports the absent one.
std::string GetStr(const Json& row, const char* field) {
    const Json* v = Member(row, field);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// The caller chooses what an absent value means: CheckStore passes true, so an offer without the
// enable member counts as enabled.
bool GetBool(const Json& row, const char* field, bool fallback) {
    const Json* v = Member(row, field);
    return v != nullptr && v->is_boolean() ? v->get<bool>() : fallback;
}

// Stream formatting drops trailing zeros, so 120.5 is shown as 120.5, where std::to_string would
// give 120.500000.
std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// ok tells whether the file could be opened. An empty file gives ok = true and an empty string,
// which ParseStrict then rejects as invalid JSON. Binary mode keeps the bytes as they are, so the
// UTF-8 test and the CSV lengths work on the real content.
std::string ReadFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Works on the path text alone and does not touch the disk, so it also gives a name for a file
// that does not exist. The generic form uses forward slashes, which keeps findings the same on
// each platform.
std::string Rel(const std::filesystem::path& path, const std::filesystem::path& root) {
    return path.lexically_relative(root).generic_string();
}

// Stage range "a,b" with a <= b.
std::optional<std::pair<int64_t, int64_t>> ParseRange(const std::string& text) {
    // "1,5" gives (1, 5). "5,1", "3" and "1, 5" are all refused: the first is reversed, the second
    // has one part, and the third has a blank that ParseInt32 does not accept. Both ends belong to
    // the range.
    const auto parts = Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    auto lo = ParseInt32(parts[0]);
    auto hi = ParseInt32(parts[1]);
    if (!lo || !hi || *lo > *hi) return std::nullopt;
    return std::make_pair(*lo, *hi);
}

// One prize of a draw pool: the key of a reward row and its weight relative to the other entries
// of the same pool.
struct PoolEntry {
    std::string key;
    int64_t weight = 0;
};

// Draw pool "key,weight|key,weight"; nullopt when malformed.
std::optional<std::vector<PoolEntry>> ParsePool(const std::string& text) {
    // "1001,30|1002,70" gives two entries with weights 30 and 70. An empty text or a trailing "|"
    // leaves an empty piece, which has no weight, so the whole pool is malformed. Negative weights
    // and repeated keys pass here; CheckDraws reports the negative ones.
    std::vector<PoolEntry> entries;
    for (const std::string& piece : Split(text, '|')) {
        const auto parts = Split(piece, ',');
        if (parts.size() != 2 || parts[0].empty()) return std::nullopt;
        auto weight = ParseInt32(parts[1]);
        if (!weight) return std::nullopt;
        entries.push_back({parts[0], *weight});
    }
    return entries;
}

}  // namespace

bool IsUtf8(const std::string& text) {
    // Walks the text one encoded character at a time and stops at the first bad one. An empty text
    // is valid.
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length of the sequence: 0xE5 shifted right by
        // four is 0xE, so it starts three bytes. A continuation byte or an impossible first byte
        // gives 0. The test below also refuses a sequence that is cut off by the end of the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) return false;
        // Removes the length bits from the first byte. For length 2 the mask is 0x1F, for 3 it is
        // 0x0F and for 4 it is 0x07.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            // Every later byte of a sequence must start with the bits 10 and adds six bits to the
            // code point.
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum per length refuses overlong forms: 0xC0 0x80 decodes to 0, below the 0x80
        // that two bytes are meant for. Values past 0x10FFFF and the surrogates 0xD800 to 0xDFFF
        // are not characters in UTF-8 either.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

const std::vector<std::string>& TableNames() {
    // Built once from TableDefs, so the names and their order cannot drift apart from the layout
    // table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [name, fields] : TableDefs()) list.push_back(name);
        return list;
    }();
    return names;
}

std::vector<std::pair<std::string, std::string>> TableSchema(const std::string& table) {
    // Indexed by the number of a Kind, so the order must be int, float, text, bool, as in the
    // enum.
    static const char* const kKindNames[] = {"int", "float", "text", "bool"};
    // An unknown table name matches nothing and gives an empty schema. The fields come out in the
    // order of TableDefs.
    std::vector<std::pair<std::string, std::string>> schema;
    for (const auto& [name, fields] : TableDefs()) {
        if (name != table) continue;
        for (const FieldDef& f : fields) schema.emplace_back(f.name, kKindNames[static_cast<int>(f.kind)]);
    }
    return schema;
}

// ---------------------------------------------------------------------------------------------------------
// Strict JSON and CSV parsing
// ---------------------------------------------------------------------------------------------------------

bool ParseStrict(const std::string& text, Json& out, std::string& error) {
    // The JSON library accepts a repeated member name without an error, so the names are tracked
    // here by hand. The vector is a stack with one set per open object: the same name in a nested
    // object or in the next row goes into a different set and is no duplicate.
    std::vector<std::set<std::string>> seen;  // member names per open object
    std::string duplicate;
    auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                seen.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!seen.empty()) seen.pop_back();
                break;
            case Json::parse_event_t::key: {
                const std::string name = parsed.get<std::string>();
                // insert returns false for a name that is already in the innermost object. Only
                // the first repeated name is kept, so the message points at the earliest problem
                // in the text.
                if (!seen.empty() && !seen.back().insert(name).second && duplicate.empty()) {
                    duplicate = name;
                }
                break;
            }
            default:
                break;
        }
        // Returning true keeps the parsed value; false would make the library drop it from the
        // result.
        return true;
    };
    try {
        // With ignore_comments false a comment in the file is a syntax error. Exceptions are
        // turned on so that the library's own message, which tells where parsing stopped, ends up
        // in the error text.
        out = Json::parse(text, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    // Tested after the parse, so a syntax error takes precedence. In this case out has already
    // been filled although the function returns false, so callers must go by the result.
    if (!duplicate.empty()) {
        error = "member name \"" + duplicate + "\" appears twice in one object";
        return false;
    }
    return true;
}

std::vector<CsvRecord> ParseCsv(const std::string& input, std::string& error) {
    // Reads the text in one pass, character by character. For example, a, "x, ""y""" ,b gives the
    // three fields a, then x, "y" with its inner comma and quotes, then b. A copy is used because
    // the byte order mark may have to be removed.
    std::string text = input;
    // Without this the mark would stick to the first column name, and a lookup of that name in the
    // header would fail.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::vector<CsvRecord> records;
    CsvRecord current;
    std::string field;
    bool inQuotes = false;
    bool fieldQuoted = false;
    // start is where the current record begins in the text; line is the line being read, and
    // recordLine is the line on which the record began. The last two differ when a quoted field
    // contains line breaks.
    size_t start = 0;
    int line = 1;
    int recordLine = 1;
    auto trim = [](const std::string& s) {
        // The carriage return is in the trimmed set, so files with CRLF line ends give the same
        // fields as those with LF.
        const auto b = s.find_first_not_of(" \t\r");
        if (b == std::string::npos) return std::string();
        const auto e = s.find_last_not_of(" \t\r");
        return s.substr(b, e - b + 1);
    };
    auto endField = [&] {
        // Text inside quotes is kept exactly, including blanks at its ends; unquoted text is
        // trimmed. Both the text and the quoted flag are reset for the next field.
        current.fields.push_back(fieldQuoted ? field : trim(field));
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&](size_t end) {
        // The last field of a record has no comma behind it, so it is closed here before the
        // record is stored.
        endField();
        // Length of the record as it stands in the text, with its quotes and a carriage return but
        // without the newline. CheckAdTable tests it against a limit.
        current.rawLength = end - start;
        current.line = recordLine;
        // A blank line parses as one empty field and is dropped. Line numbers still count it, so
        // later records keep their true position.
        const bool blank = current.fields.size() == 1 && current.fields[0].empty();
        if (!blank) records.push_back(current);
        current = CsvRecord();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                // Two quotes in a row inside a quoted field stand for one quote character; the
                // second is skipped. A single quote ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                // A line break inside quotes is part of the field and does not end the record, but
                // it has to be counted, or the records after it would report wrong lines.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only if nothing but blanks came before it; in 5"x the quote
        // is an ordinary character. The blanks before an opening quote are discarded.
        if (c == '"' && trim(field).empty()) {
            inQuotes = true;
            fieldQuoted = true;
            field.clear();
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            // The record must be closed before line, start and recordLine move on, because
            // endRecord uses the old start and recordLine.
            endRecord(i);
            ++line;
            start = i + 1;
            recordLine = line;
        } else if (!(fieldQuoted && (c == ' ' || c == '\t' || c == '\r'))) {
            // Blanks between a closing quote and the next comma do not reach this line. They have
            // to be dropped here, as endField does not trim a quoted field.
            field += c;
        }
    }
    // The open field and its record are not stored. The records completed before it are still
    // returned together with the error, so the caller can check those as well.
    if (inQuotes) {
        error = "unbalanced quotes in the record starting at line " + std::to_string(recordLine);
        return records;
    }
    // Adds a last record that has no newline at its end. If the text ends with a newline, start
    // equals the text size and nothing is pending, so no extra record appears.
    if (start < text.size() || !field.empty() || !current.fields.empty()) endRecord(text.size());
    return records;
}

// ---------------------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------------------

namespace {

// Reads and parses one file and reports at most one error for it: unreadable, invalid JSON or not
// an object. On false, out may be empty or hold a rejected value, so the callers store it only on
// true. Findings use the path relative to root as their table name.
bool LoadJsonFile(const std::filesystem::path& path, const std::filesystem::path& root, Report& report, Json& out) {
    const std::string rel = Rel(path, root);
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    if (!ok) {
        report.Error(rel, "", "", "file is missing or unreadable");
        return false;
    }
    std::string error;
    if (!ParseStrict(text, out, error)) {
        report.Error(rel, "", "", error);
        return false;
    }
    if (!out.is_object()) {
        report.Error(rel, "", "", "the file must hold one JSON object");
        return false;
    }
    return true;
}

}  // namespace

// A failed file does not stop the load. The problem is reported, the entry stays out of the
// DataSet, and the checks work with what is there.
DataSet LoadDataSet(const std::filesystem::path& root, Report& report) {
    DataSet data;
    for (const std::string& name : TableNames()) {
        Json table;
        const auto path = root / "Configs" / (name + ".json");
        if (!LoadJsonFile(path, root, report, table)) continue;
        // One row that is not an object keeps the whole table out, since the checks treat each row
        // as a record. The loop still goes on to the end, so all bad rows of the table are
        // reported in one run.
        bool rowsOk = true;
        for (const auto& [key, row] : table.items()) {
            if (!row.is_object()) {
                report.Error(name, key, "", "a row must be a JSON object");
                rowsOk = false;
            }
        }
        // The table is moved, so it must not be read after this line.
        if (rowsOk) data.tables[name] = std::move(table);
    }

    // Layout ids: 1..26 always ("0" draws among them), plus every id a level row names.
    std::set<std::string> obstacleIds, enemyIds;
    // The ids are collected as text because they become file names. The sets remove duplicates
    // when a level names one of the standard ids.
    for (int i = 1; i <= kLayoutCount; ++i) {
        obstacleIds.insert(std::to_string(i));
        enemyIds.insert(std::to_string(i));
    }
    // Needs the tables loaded above. If the level table is absent, just the standard ids are
    // loaded.
    if (auto it = data.tables.find("关卡表"); it != data.tables.end()) {
        for (const auto& [key, row] : it->second.items()) {
            // These two fields are read per level: "0" stands for a random choice and names no
            // file of its own, so it is left out. Another id, such as "30", makes the loader look
            // for 30.json as well.
            const std::string o = GetStr(row, "obstacleID");
            const std::string l = GetStr(row, "lineID");
            // only plain decimal ids become file names; anything else is reported by the level checks
            if (o != "0" && ParseInt32(o) && o[0] != '-') obstacleIds.insert(o);
            if (l != "0" && ParseInt32(l) && l[0] != '-') enemyIds.insert(l);
        }
    }
    // Each id that was collected must have its file; LoadJsonFile reports the ones that do not,
    // and data.obstacles then has no entry for them, which CheckLevels uses as its test.
    for (const std::string& id : obstacleIds) {
        Json file;
        if (LoadJsonFile(root / "Levels/LevelData/ObstacleData" / (id + ".json"), root, report, file)) {
            data.obstacles[id] = std::move(file);
        }
    }
    for (const std::string& id : enemyIds) {
        Json file;
        if (LoadJsonFile(root / "Levels/LevelData/EnemyData" / (id + ".json"), root, report, file)) {
            data.enemies[id] = std::move(file);
        }
    }

    bool ok = false;
    // Unlike the JSON files, an absent ad table is not reported here. The loader records whether
    // it was there, whether it is UTF-8 and what the CSV parser said, and CheckAdTable turns these
    // into errors.
    const std::string csv = ReadFile(root / "Ad" / "adInfo.csv", ok);
    data.adTablePresent = ok;
    if (ok) {
        data.adUtf8 = IsUtf8(csv);
        data.adRecords = ParseCsv(csv, data.adError);
    }
    return data;
}

// ---------------------------------------------------------------------------------------------------------
// Derived facts shared by the checks
// ---------------------------------------------------------------------------------------------------------

namespace {

// Lookups derived from the tables, built once per check. It keeps a reference to the DataSet and
// pointers to its rows, so the DataSet must outlive it and stay unchanged meanwhile. Where several
// rows share a key, the maps filled with emplace keep the first one.
struct Facts {
    const DataSet& data;
    std::map<std::string, std::string> itemType, itemName;                   // item id -> enumType / enumName
    std::map<std::pair<std::string, std::string>, std::string> firstItemOf;  // (type, name) -> first id
    std::vector<std::string> soldierRows;                                    // soldier table keys, in order
    std::vector<std::string> enabledSoldiers;                                // enable == 1, in order
    std::vector<std::string> heroes;                                         // hero table keys, in order
    // The (unit item, level) pairs that have a row in the soldier upgrade, hero upgrade and boss
    // tables, in that order. Checks use them to ask whether a unit can exist at a level.
    std::set<std::pair<std::string, int64_t>> upCost, heroUp, boss;
    // Highest level per unit in the two upgrade tables. A unit without rows has no entry.
    std::map<std::string, int64_t> upCostMax, heroUpMax;
    std::vector<int64_t> stageIds;  // in table order
    std::map<int64_t, const Json*> stageById;
    std::map<std::string, std::string> unitOfFragment;  // fragment item -> unit item
    // Highest stageID of the stage table, 0 when it has no rows; loops from 1 to maxStage then do
    // nothing.
    int64_t maxStage = 0;
    int64_t lastLevel = 0;

    explicit Facts(const DataSet& d) : data(d) {
        for (const auto& [key, row] : T("实体物件表").items()) {
            // itemType and itemName are filled together, so an id found in one is also in the
            // other. IsKind and the checks depend on that when they call itemName.at after IsItem.
            itemType[key] = GetStr(row, "enumType");
            itemName[key] = GetStr(row, "enumName");
            firstItemOf.emplace(std::make_pair(itemType[key], itemName[key]), key);
        }
        for (const auto& [key, row] : T("士兵表").items()) {
            soldierRows.push_back(key);
            // soldierRows takes the row key but this list takes the soliderID field. The two agree
            // in valid data, which CheckForm verifies.
            if (GetInt(row, "enable") == 1) enabledSoldiers.push_back(GetStr(row, "soliderID"));
        }
        for (const auto& [key, row] : T("英雄表").items()) heroes.push_back(key);
        // One reader for the three level tables, as they share the item_id and level columns. The
        // boss table passes null because its maximum is not needed.
        auto levels = [](const Json& table, std::set<std::pair<std::string, int64_t>>& rows,
                         std::map<std::string, int64_t>* max) {
            for (const auto& [key, row] : table.items()) {
                const std::string unit = GetStr(row, "item_id");
                const int64_t level = GetInt(row, "level");
                rows.insert({unit, level});
                // A new map entry starts at 0, so a unit whose levels are all 0 or less ends up
                // with a maximum of 0.
                if (max != nullptr) (*max)[unit] = std::max((*max)[unit], level);
            }
        };
        levels(T("升级消耗表"), upCost, &upCostMax);
        levels(T("英雄升级表"), heroUp, &heroUpMax);
        levels(T("怪物表"), boss, nullptr);
        for (const auto& [key, row] : T("等级表").items()) {
            const int64_t id = GetInt(row, "stageID");
            stageIds.push_back(id);
            // Stores the address of the row inside the DataSet, not a copy. For a repeated stage
            // id the first row stays.
            stageById.emplace(id, &row);
            maxStage = std::max(maxStage, id);
        }
        // Goes from the fragment item back to the unit, the reverse of the table's own direction.
        // A fragment in this map counts as "mapped" for rewards and store offers.
        for (const auto& [key, row] : T("碎片映射").items()) unitOfFragment.emplace(GetStr(row, "fragmentID"), key);
        const Json& levelsTable = T("关卡表");
        // The level of the last row in the file, not the highest one; the two are equal as long as
        // the order rule of CheckLevels holds.
        if (!levelsTable.empty()) lastLevel = GetInt(levelsTable.back(), "level");
    }

    // A table that was not loaded reads as an empty object, so loops over it do nothing and the
    // checks need no test of their own. The static object keeps the returned reference valid.
    const Json& T(const std::string& name) const {
        static const Json empty = Json::object();
        auto it = data.tables.find(name);
        return it == data.tables.end() ? empty : it->second;
    }

    // False for an unknown id as well as for a known item of another type, so a true result also
    // proves that itemName has an entry for the id.
    bool IsItem(const std::string& id, const std::string& type) const {
        auto it = itemType.find(id);
        return it != itemType.end() && it->second == type;
    }
    bool IsKind(const std::string& id, const std::vector<std::string>& kinds) const {
        // The order matters: IsItem has to succeed before itemName.at is called, which throws for
        // an unknown id.
        return IsItem(id, "DrawItem") && Contains(kinds, itemName.at(id));
    }
    // Returns the id of the first item row with this type and name, or an empty string when there
    // is none. Callers use the empty string as "not found".
    std::string IdOf(const std::string& type, const std::string& name) const {
        auto it = firstItemOf.find({type, name});
        return it == firstItemOf.end() ? std::string() : it->second;
    }
    bool IsEnabledSoldier(const std::string& id) const { return Contains(enabledSoldiers, id); }
    bool IsHero(const std::string& id) const { return Contains(heroes, id); }
    // A soldier that is present but not enabled is no unit here, so an upgrade gate that targets
    // it is reported.
    bool IsUnit(const std::string& id) const { return IsEnabledSoldier(id) || IsHero(id); }
    std::string UnitName(const std::string& id) const {
        auto it = itemName.find(id);
        return it == itemName.end() ? std::string() : it->second;
    }
    // amount of a reward row (nullopt when not an int64 text)
    std::optional<int64_t> RewardAmount(const std::string& key) const {
        // The amount is stored as text and may need 64 bits. An absent row and a text that is no
        // number both give nullopt, which callers must keep apart from the amount 0.
        const Json& rewards = T("奖励表");
        auto it = rewards.find(key);
        if (it == rewards.end()) return std::nullopt;
        return ParseInt64(GetStr(*it, "rewardNum"));
    }
    // Soldier kinds the enemy may draw on a normal level.
    std::vector<std::string> EnemySoldiers(const Json& level) const {
        // For the values 1 and 2 all enabled soldiers may appear and the soldierID list is not
        // looked at. For other values the list decides: "5,,7" gives 5 and 7, with the empty part
        // skipped because CheckLevels reports it.
        const int64_t produce = GetInt(level, "enemyProduce");
        if (produce == 1 || produce == 2) return enabledSoldiers;
        std::vector<std::string> list;
        for (const std::string& id : Split(GetStr(level, "soldierID"), ',')) {
            if (!id.empty()) list.push_back(id);
        }
        return list;
    }
    // Heroes the enemy may field on a normal level.
    std::vector<std::string> EnemyHeroes(const Json& level) const {
        // "0" means no hero. For "1" and "2" the hero is not fixed, so all heroes are returned and
        // the caller has to make sure that each of them would work. Another value is the id of one
        // hero and is returned without a test that the hero exists.
        const std::string hero = GetStr(level, "heroID");
        if (hero == "0") return {};
        if (hero == "1" || hero == "2") return heroes;
        return {hero};
    }
};

using Table = const Json&;

// ---------------------------------------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------------------------------------

// Field types, missing and unknown members, keys equal to id fields.
void CheckForm(const DataSet& data, Report& report) {
    // Goes over the layout table, not over the data, so an absent field is noticed too. The other
    // checks read wrong types as defaults and rely on the errors given here.
    for (const auto& [name, fields] : TableDefs()) {
        auto it = data.tables.find(name);
        if (it == data.tables.end()) continue;  // reported by the loader
        for (const auto& [key, row] : it->second.items()) {
            for (const FieldDef& f : fields) {
                const Json* v = Member(row, f.name);
                if (v == nullptr) {
                    // The weight depends on use: a field the game reads must be there, another one
                    // is just worth a warning. The enable field of 精选表 is the exception, as it may
                    // be left out without a finding.
                    if (f.read)
                        report.Error(name, key, f.name, "missing (the game reads it)");
                    else if (!(name == "精选表" && std::string(f.name) == "enable"))
                        report.Warn(name, key, f.name, "missing (not read, takes its default)");
                    continue;
                }
                switch (f.kind) {
                    case Kind::Int:
                        // Signed and unsigned values are compared separately, because a huge
                        // unsigned value read as signed would wrap: 18446744073709551615 would
                        // become -1 and pass as a 32-bit number.
                        if (!v->is_number_integer()) {
                            report.Error(name, key, f.name, "must be a JSON integer, found " + v->dump());
                        } else if (v->is_number_unsigned()
                                       ? v->get<uint64_t>() > static_cast<uint64_t>(kInt32Max)
                                       : (v->get<int64_t>() < kInt32Min || v->get<int64_t>() > kInt32Max)) {
                            report.Error(name, key, f.name, "does not fit a 32-bit integer: " + v->dump());
                        }
                        break;
                    case Kind::Float:
                        // A value such as 1e39 is finite as a double but becomes infinite as a
                        // 32-bit float, so the test is made after the conversion. Whole numbers
                        // are accepted for float fields.
                        if (!v->is_number()) {
                            report.Error(name, key, f.name, "must be a JSON number, found " + v->dump());
                        } else if (!std::isfinite(static_cast<float>(v->get<double>()))) {
                            report.Error(name, key, f.name, "does not fit a 32-bit float: " + v->dump());
                        }
                        break;
                    case Kind::Str:
                        if (!v->is_string())
                            report.Error(name, key, f.name, "must be a JSON string, found " + v->dump());
                        break;
                    case Kind::Bool:
                        if (!v->is_boolean())
                            report.Error(name, key, f.name, "must be true or false, found " + v->dump());
                        break;
                }
            }
            // The opposite direction: members in the data that the layout does not know. This
            // catches a misspelt name, which also shows up above as an absent field.
            for (const auto& [member, value] : row.items()) {
                const bool known =
                    std::any_of(fields.begin(), fields.end(), [&](const FieldDef& f) { return member == f.name; });
                if (!known) report.Warn(name, key, member, "names no field of the record (skipped when loading)");
            }
        }
    }
    // Rows whose id field the game treats as the key.
    const std::vector<std::pair<std::string, std::vector<const char*>>> keyFields = {{"实体物件表", {"itemID"}},
                                                                                     {"士兵表", {"soliderID"}},
                                                                                     {"英雄表", {"heroID"}},
                                                                                     {"地图表", {"id", "item_Id"}},
                                                                                     {"奖励表", {"id"}},
                                                                                     {"技能表", {"id"}},
                                                                                     {"技能效果表", {"effectID"}},
                                                                                     {"新手引导抽取表", {"id"}},
                                                                                     {"普通抽取表", {"id"}},
                                                                                     {"高级抽取表", {"id"}},
                                                                                     {"大厅抽取表", {"id"}},
                                                                                     {"精选表", {"id"}},
                                                                                     {"汇率表", {"id"}}};
    // These tables repeat the row key in an id field. The arena table has two such fields, and
    // both must equal the key.
    for (const auto& [name, fieldNames] : keyFields) {
        auto it = data.tables.find(name);
        if (it == data.tables.end()) continue;
        for (const auto& [key, row] : it->second.items()) {
            for (const char* f : fieldNames) {
                const Json* v = Member(row, f);
                // An absent or wrongly typed id was already reported by the loop above, so only a
                // string that differs from the key is reported here.
                if (v != nullptr && v->is_string() && v->get<std::string>() != key) {
                    report.Error(name, key, f, "must equal the row key, found \"" + v->get<std::string>() + "\"");
                }
            }
        }
    }
}

// Checks the settings in both directions, first that ids 1 to 24 exist and that no other keys do,
// then the range of single values. The rules are tied to setting numbers, so the numbers in the
// loops are row keys.
void CheckSettings(const DataSet& data, Report& report) {
    Facts facts(data);
    Table t = facts.T("综合配置表");
    const std::string name = "综合配置表";
    for (int id = 1; id <= kSettingCount; ++id) {
        if (!t.contains(std::to_string(id))) report.Error(name, std::to_string(id), "", "setting row is missing");
    }
    for (const auto& [key, row] : t.items()) {
        auto id = ParseInt32(key);
        // Comparing the number written back with the key refuses other spellings: "07" parses as
        // 7, but a lookup of "7" would not find that row.
        if (!id || *id < 1 || *id > kSettingCount || std::to_string(*id) != key) {
            report.Error(name, key, "", "no setting has this key (keys are \"1\" to \"24\")");
        }
    }
    // nullopt means that the row is absent; a present row whose value has the wrong type gives 0.
    auto value = [&](int id) -> std::optional<int64_t> {
        auto it = t.find(std::to_string(id));
        if (it == t.end()) return std::nullopt;
        return GetInt(*it, "value");
    };
    // The caller has already worked out the condition in ok. An absent row is skipped here because
    // the first loop reported it, so one absent setting does not give two errors.
    auto require = [&](int id, bool ok, const std::string& rule) {
        auto v = value(id);
        if (v && !ok) report.Error(name, std::to_string(id), "value", rule + ", found " + std::to_string(*v));
    };
    // Gives 0 for an absent row so that the conditions can be written plainly. A result based on
    // that 0 is discarded by require.
    auto v = [&](int id) { return value(id).value_or(0); };
    for (int id : {3, 14, 17}) require(id, v(id) > 0, "a cycle period must be > 0");
    for (int id : {8, 9}) require(id, v(id) > 0, "box points must be > 0");
    require(21, v(21) > 0, "the offline cap must be > 0");
    for (int id : {4, 5}) require(id, v(id) >= 1, "a reward multiplier must be >= 1");
    require(6, v(6) >= 0 && v(6) <= 100, "a percentage must lie in 0..100");
    for (int id : {1, 2, 7, 10, 11, 12, 13, 15, 16, 18, 19}) require(id, v(id) >= 0, "must be >= 0");
    // The upper bound is exclusive because a day has 86400 seconds, counted from 0.
    require(23, v(23) >= 0 && v(23) < 86400, "must be a second of the day (0..86399)");
    for (int id : {22, 24}) {
        // The tab opens above this value, so it must be below the last level. With 50 levels, 49
        // opens the tab at level 50, while 50 would keep it closed for good.
        require(id, v(id) >= 0 && v(id) < facts.lastLevel,
                "the tab opens when the level exceeds this value: it must be >= 0 and below the last level (" +
                    std::to_string(facts.lastLevel) + ")");
    }
}

// Checks the item table first row by row, then for the fixed ids and names that other parts need.
// The second half crosses over into the soldier, level and arena tables to find out which item
// rows are required.
void CheckItems(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "实体物件表";
    std::set<std::pair<std::string, std::string>> seen;
    // Keeps the first type seen for each name across all types. It is needed because a name can
    // belong to two enums: Brannoc is both a DrawItem and a HeroItem.
    std::map<std::string, std::string> earlierTypeOfName;  // enumName -> type of its first row
    for (const auto& [key, row] : facts.T(name).items()) {
        const std::string type = GetStr(row, "enumType");
        const std::string value = GetStr(row, "enumName");
        const bool isEnum = !EnumValues(type).empty();
        if (!isEnum && kNonEnumTypes.count(type) == 0) {
            report.Error(name, key, "enumType",
                         "\"" + type + "\" is neither an enum of the game nor a declared item type");
        }
        if (isEnum && !Contains(EnumValues(type), value)) {
            report.Error(name, key, "enumName", "\"" + value + "\" is not a value of " + type + " (case matters)");
        }
        // The pair must be unique, since IdOf returns the first row and a later one could not be
        // reached by name.
        if (!seen.insert({type, value}).second) {
            report.Error(name, key, "enumName", type + "." + value + " is already named by an earlier row");
        }
        // None passes the test above because it is a value of the enum, so it needs a rule of its
        // own.
        if (type == "HeroItem" && value == "None")
            report.Error(name, key, "enumName", "no item may stand for HeroItem.None");
        if (type == "DrawItem") {
            // If the HeroItem row of Brannoc stands before the DrawItem row, a lookup by name
            // alone finds the hero first. The DrawItem row therefore has to come first.
            auto it = earlierTypeOfName.find(value);
            if (it != earlierTypeOfName.end() && it->second != "DrawItem") {
                report.Error(
                    name, key, "enumName",
                    "an earlier " + it->second + " row has the same name; cards are labelled by the first row");
            }
        }
        // Recorded after the test, so a row is compared with earlier rows and not with itself.
        // emplace leaves an existing entry alone, which keeps the first type.
        earlierTypeOfName.emplace(value, type);
        if (GetStr(row, "iconAtlas").empty()) report.Error(name, key, "iconAtlas", "must name the icon's atlas");
        if (GetStr(row, "iconName").empty()) report.Error(name, key, "iconName", "must name the icon sprite");
    }
    auto expect = [&](const std::string& id, const std::string& type, const std::string& value) {
        // IsItem comes first because itemName.at throws for an id without a row. An absent row and
        // a row with another meaning give the same message.
        if (!facts.IsItem(id, type) || facts.itemName.at(id) != value) {
            report.Error(name, id, "enumName", "item \"" + id + "\" must be " + type + "." + value);
        }
    };
    expect("1", "CurrencyId", "Gold");
    expect("3", "CurrencyId", "Diamond");
    // Item "4" is only checked for what it must not be: a fragment, currency or box type would
    // make it a reward. If it is absent, the first branch reports that and the type is not read.
    if (!facts.itemType.count("4")) {
        report.Error(name, "4", "", "the stage-experience item \"4\" is missing");
    } else if (const std::string& type = facts.itemType.at("4");
               type == "Fragment" || type == "CurrencyId" || type == "MainBoxType") {
        report.Error(name, "4", "enumType", "the stage-experience item must not be a reward type, found " + type);
    }
    // Requires at least one row with this type and name; the id is free. The reason is added to
    // the message so that the reader sees what needs the row.
    auto need = [&](const std::string& type, const std::string& value, const std::string& why) {
        if (facts.IdOf(type, value).empty())
            report.Error(name, "", "enumName", "no row for " + type + "." + value + " (" + why + ")");
    };
    for (const auto& c : kCurrencies) need("CurrencyId", c, "wallet");
    for (const auto& b : kBoxTypes) need("MainBoxType", b, "box pictures");
    for (const auto& f : {"OstrelFragment", "TavishFragment", "MerrowinFragment"})
        need("Fragment", f, "draw weight adjustment");
    for (const auto& h : kHeroes) need("HeroItem", h, "hero");
    // Covers all rows of the soldier table, including those that are not enabled.
    for (const std::string& id : facts.soldierRows) {
        if (!facts.itemType.count(id)) report.Error("士兵表", id, "soliderID", "has no item row");
    }
    // The boss items are required only if the level table has a boss level, so data without bosses
    // passes.
    bool anyBoss = false;
    for (const auto& [key, row] : facts.T("关卡表").items()) anyBoss |= GetInt(row, "GameLevelModel") == 2;
    if (anyBoss) {
        for (const auto& b : kBossKinds) need("DrawItem", b, "boss levels");
    }
    for (const auto& [key, row] : facts.T("地图表").items()) {
        const std::string skin = GetStr(row, "baseSkin");
        // A skin that is not one of the known bases is skipped, as CheckArenas reports it; asking
        // for its item would just repeat the problem.
        if (Contains(kBaseKinds, skin)) need("DrawItem", skin, "base skin of arena " + key);
    }
    for (const auto& d : kDrawItems) {
        if (facts.IdOf("DrawItem", d).empty())
            report.Warn(name, "", "enumName", "no row for DrawItem." + d + " (recommended)");
    }
}

void CheckUnlocks(const DataSet& data, Report& report) {
    Facts facts(data);
    // The first unlock row of a unit counts. emplace refuses a second one, and the refusal is what
    // reports it.
    std::map<std::string, std::string> unlockOf;  // unit -> condition
    for (const auto& [key, row] : facts.T("解锁表").items()) {
        const std::string unit = GetStr(row, "item_ID");
        if (!facts.IsItem(unit, "DrawItem") && !facts.IsItem(unit, "HeroItem")) {
            report.Error("解锁表", key, "item_ID", "\"" + unit + "\" is not a soldier or hero item");
        }
        if (!unlockOf.emplace(unit, GetStr(row, "Condition")).second) {
            report.Error("解锁表", key, "item_ID",
                         "\"" + unit + "\" already has an earlier unlock row (this one is never read)");
        }
        const std::string cond = GetStr(row, "Condition");
        // The condition must be a row key of 解锁条件表, where the number of fragments is kept.
        if (!facts.T("解锁条件表").contains(cond)) {
            report.Error("解锁表", key, "Condition", "\"" + cond + "\" is not a key of 解锁条件表");
        }
    }
    // Every enabled soldier and every hero needs an unlock row. Soldiers that are not enabled may
    // go without.
    for (const std::string& unit : facts.enabledSoldiers) {
        if (!unlockOf.count(unit)) report.Error("解锁表", "", "item_ID", "soldier " + unit + " has no unlock row");
    }
    for (const std::string& unit : facts.heroes) {
        if (!unlockOf.count(unit)) report.Error("解锁表", "", "item_ID", "hero " + unit + " has no unlock row");
    }
    for (const auto& [key, row] : facts.T("解锁条件表").items()) {
        // A value of the wrong type reads as 0 and is reported here as too small, besides the type
        // error from CheckForm.
        if (GetInt(row, "value") < 2) {
            report.Error("解锁条件表", key, "value",
                         "a unit needs at least 2 fragments to unlock, found " + std::to_string(GetInt(row, "value")));
        }
    }
    // Follows the Archer through two tables: the unlock row gives the condition, the condition row
    // gives the number. With 100 fragments given by the tutorial, 100 passes and 101 does not. The
    // error names the condition row, because that is where the number must be changed.
    const std::string archer = facts.IdOf("DrawItem", "Archer");
    if (auto it = unlockOf.find(archer); it != unlockOf.end()) {
        auto c = facts.T("解锁条件表").find(it->second);
        if (c != facts.T("解锁条件表").end() && GetInt(*c, "value") > 100) {
            report.Error("解锁条件表", it->second, "value", "the Archer must unlock with the tutorial's 100 fragments");
        }
    }
}

void CheckSoldiers(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "士兵表";
    Table t = facts.T(name);
    // Only enabled rows are entered, so a switched-off row may share an id with an enabled one
    // without this error.
    std::set<std::string> enabled;
    for (const auto& [key, row] : t.items()) {
        const bool on = GetInt(row, "enable") == 1;
        if (on && !enabled.insert(GetStr(row, "soliderID")).second) {
            report.Error(name, key, "soliderID", "two enabled rows share this soldier id");
        }
        // Two steps: the key must belong to a soldier or boss item, and if the row is enabled it
        // must be a soldier. A boss row is therefore fine as long as enable is not 1.
        if (!facts.IsKind(key, kSoldierKinds) && !facts.IsKind(key, kBossKinds)) {
            report.Error(name, key, "", "the key is not the item of a soldier or boss kind");
        } else if (on && !facts.IsKind(key, kSoldierKinds)) {
            report.Error(name, key, "enable", "only soldier kinds can be enabled as cards");
        }
        const int64_t type = GetInt(row, "type");
        if (type < 1 || type > 4)
            report.Error(name, key, "type", "job type must be 1..4, found " + std::to_string(type));
        const int64_t quality = GetInt(row, "quality");
        if (quality < 0 || quality > 4)
            report.Error(name, key, "quality", "quality must be 0..4, found " + std::to_string(quality));
        // Kept in a variable because alertRange is compared with it: a unit must notice an enemy
        // at least as far away as it can attack.
        const double range = GetFloat(row, "attackRange");
        if (range <= 0) report.Error(name, key, "attackRange", "must be > 0");
        if (GetFloat(row, "alertRange") < range) report.Error(name, key, "alertRange", "must be >= attackRange");
        if (GetFloat(row, "movingSpeed") <= 0) report.Error(name, key, "movingSpeed", "must be > 0");
        if (GetFloat(row, "attackSpeed") <= 0)
            report.Error(name, key, "attackSpeed", "must be > 0 (attacks per second)");
        const int64_t skill = GetInt(row, "skillID");
        // 0 means that the soldier has no skill. Another value must occur as skillID in some row
        // of 技能表, at whatever skill level.
        if (skill != 0) {
            bool found = false;
            for (const auto& [k, s] : facts.T("技能表").items()) found |= GetInt(s, "skillID") == skill;
            if (!found) report.Error(name, key, "skillID", "no 技能表 row has skillID " + std::to_string(skill));
        }
    }
    const std::string infantry = facts.IdOf("DrawItem", "Infantry");
    const std::string archer = facts.IdOf("DrawItem", "Archer");
    // Checks that a given unit stands at a fixed position in the table and is enabled. The tests
    // depend on their order: the size protects the index, and the key comparison ensures that
    // t.at(id) finds a row. An empty id, from an item that does not exist, matches no normal key
    // and is reported.
    auto position = [&](size_t index, const std::string& id, const std::string& what) {
        if (t.size() <= index || facts.soldierRows[index] != id || GetInt(t.at(id), "enable") != 1) {
            report.Error(name, id, "enable",
                         what + " must be the " + (index == 0 ? "first" : "second") + " row, enabled");
        }
    };
    position(0, infantry, "Infantry");
    position(1, archer, "Archer");
}

// Checks the soldier upgrade rows themselves, then the level sequence of each unit, then whether
// the enemies of normal levels have a row they can use and pay for.
void CheckUpCost(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "升级消耗表";
    std::set<std::pair<std::string, int64_t>> seen;
    std::map<int64_t, int64_t> costPerLevel;
    // Starts at the largest value so that the first stage replaces it. With no stages it stays
    // there, and the comparison further down is switched off.
    int64_t minPlayerInk = std::numeric_limits<int64_t>::max();
    for (const auto& [id, stage] : facts.stageById)
        minPlayerInk = std::min(minPlayerInk, GetInt(*stage, "inkCapacity"));
    // Keeps the row key next to the ink cost, so that the enemy test at the end can name the row
    // that must change.
    std::map<std::pair<std::string, int64_t>, std::pair<std::string, double>> inkAt;  // first row per (unit, level)
    for (const auto& [key, row] : facts.T(name).items()) {
        const std::string unit = GetStr(row, "item_id");
        const int64_t level = GetInt(row, "level");
        inkAt.emplace(std::make_pair(unit, level), std::make_pair(key, GetFloat(row, "inkCost")));
        if (facts.IsItem(unit, "HeroItem")) {
            report.Error(name, key, "item_id", "hero levels belong in 英雄升级表");
        } else if (!facts.IsKind(unit, kSoldierKinds)) {
            report.Error(name, key, "item_id", "\"" + unit + "\" is not a soldier item");
        }
        if (!seen.insert({unit, level}).second) {
            report.Error(name, key, "level", "a second row for " + unit + " at level " + std::to_string(level));
        }
        if (GetInt(row, "att") <= 0) report.Error(name, key, "att", "must be > 0");
        if (GetInt(row, "hp") <= 0) report.Error(name, key, "hp", "must be > 0");
        if (GetInt(row, "goldCost") < 0) report.Error(name, key, "goldCost", "must be >= 0");
        const double ink = GetFloat(row, "inkCost");
        if (ink <= 0) report.Error(name, key, "inkCost", "must be > 0");
        // The smallest ink capacity is used because a player may hold any unit at that stage: with
        // capacities 10, 12 and 15, a cost of 11 is reported.
        if (!facts.stageById.empty() && ink > static_cast<double>(minPlayerInk)) {
            report.Error(name, key, "inkCost",
                         "exceeds the smallest player ink capacity (" + std::to_string(minPlayerInk) + ")");
        }
        // Sums the gold cost of all units at the same level, in 64 bits so that the sum itself
        // cannot wrap before it is tested.
        costPerLevel[level] += GetInt(row, "goldCost");
    }
    for (const auto& [level, sum] : costPerLevel) {
        // Single costs may fit while their sum does not: two units at 1500000000 each give
        // 3000000000, which is more than 2147483647.
        if (sum > kInt32Max) {
            report.Error(name, "", "goldCost",
                         "the sum over level " + std::to_string(level) + " overflows a 32-bit integer");
        }
    }
    // Finds gaps: for a unit with levels 1, 2 and 4 the maximum is 4, and level 3 is reported.
    for (const auto& [unit, max] : facts.upCostMax) {
        for (int64_t l = 1; l <= max; ++l) {
            if (!facts.upCost.count({unit, l})) {
                report.Error(name, "", "level",
                             unit + " has no row at level " + std::to_string(l) + " (levels run 1.." +
                                 std::to_string(max) + ")");
            }
        }
    }
    for (const std::string& unit : facts.enabledSoldiers) {
        // Level 1 is the entry point for a new card. A unit with no rows at all has no entry in
        // upCostMax, so the loop above would not notice it.
        if (!facts.upCost.count({unit, 1}))
            report.Error(name, "", "item_id", "enabled soldier " + unit + " has no level rows");
    }
    // Enemy soldiers fight at the level's enemy level and pay from that stage's enemy ink.
    for (const auto& [key, level] : facts.T("关卡表").items()) {
        // Boss levels are left out, as their enemy comes from 怪物表.
        if (GetInt(level, "GameLevelModel") != 1) continue;
        const int64_t el = GetInt(level, "enemyLevel");
        auto stage = facts.stageById.find(el);
        for (const std::string& unit : facts.EnemySoldiers(level)) {
            // A unit without a row at the enemy level has no ink cost to compare, so it is
            // reported and skipped.
            if (!facts.upCost.count({unit, el})) {
                report.Error("关卡表", key, "enemyLevel",
                             "enemy soldier " + unit + " has no 升级消耗表 row at level " + std::to_string(el));
                continue;
            }
            // An enemy level that is not a stage is reported by CheckLevels; here there is just no
            // ink value to compare with.
            if (stage == facts.stageById.end()) continue;
            // at cannot fail here: upCost and inkAt are filled from the same rows with the same
            // unit and level, and upCost was tested above.
            const auto& [rowKey, ink] = inkAt.at({unit, el});
            // If the enemy level is 7 and stage 7 has enemyInk 10, a soldier that costs 12 at
            // level 7 could not be paid for and is reported.
            if (ink > static_cast<double>(GetInt(*stage->second, "enemyInk"))) {
                report.Error(
                    name, rowKey, "inkCost",
                    "exceeds the enemy ink " + std::to_string(GetInt(*stage->second, "enemyInk")) + " of level " + key);
            }
        }
    }
}

void CheckLevels(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "关卡表";
    Table t = facts.T(name);
    // This is also the case when the table failed to load, so there is then a second error next to
    // the one from the loader.
    if (t.empty()) {
        report.Error(name, "", "", "the level table must not be empty");
        return;
    }
    int64_t expected = 1;
    for (const auto& [key, row] : t.items()) {
        const int64_t level = GetInt(row, "level");
        if (level != expected) {
            report.Error(name, key, "level",
                         "levels must run 1, 2, 3, ... in file order: expected " + std::to_string(expected) +
                             ", found " + std::to_string(level));
        }
        // Continues from the level that was found, not from the one expected. For 1, 2, 4, 5 only
        // the row with 4 is reported, since 5 follows 4 correctly.
        expected = level + 1;
        const int64_t model = GetInt(row, "GameLevelModel");
        if (model != 1 && model != 2) report.Error(name, key, "GameLevelModel", "must be 1 (normal) or 2 (boss)");
        if (level == 1 && model != 1) report.Error(name, key, "GameLevelModel", "level 1 must be a normal level");
        const int64_t el = GetInt(row, "enemyLevel");
        // enemyLevel is used twice: as a stage of 等级表, which gives the enemy's ink, and as the
        // level of the enemy units in the upgrade tables.
        auto stage = facts.stageById.find(el);
        if (stage == facts.stageById.end()) {
            report.Error(name, key, "enemyLevel", std::to_string(el) + " is not a stage of 等级表");
        } else if (model == 1 && GetInt(*stage->second, "enemyInk") <= 0) {
            report.Error(name, key, "enemyLevel", "stage " + std::to_string(el) + " gives the enemy no ink");
        }
        if (GetInt(row, "enemyMod") <= 0) report.Error(name, key, "enemyMod", "must be > 0 (percent)");
        if (GetInt(row, "baseHP") <= 0) report.Error(name, key, "baseHP", "must be > 0");
        if (GetInt(row, "stageEXP") < 0) report.Error(name, key, "stageEXP", "must be >= 0");
        if (GetInt(row, "boxPoint") < 0) report.Error(name, key, "boxPoint", "must be >= 0");
        const int64_t produce = GetInt(row, "enemyProduce");
        // The soldier list matters only on a normal level whose enemyProduce is neither 1 nor 2,
        // the same rule as in Facts::EnemySoldiers.
        if (model == 1 && produce != 1 && produce != 2) {
            const std::string list = GetStr(row, "soldierID");
            if (list.empty()) report.Error(name, key, "soldierID", "must list the enemy's soldiers");
            for (const std::string& id : Split(list, ',')) {
                // Split returns one empty part for an empty list. The test for an empty list keeps
                // that part from giving a second error.
                if (!list.empty() && !facts.IsEnabledSoldier(id)) {
                    report.Error(name, key, "soldierID", "\"" + id + "\" is not an enabled soldier");
                }
            }
        }
        const std::string hero = GetStr(row, "heroID");
        // Checked as a number first and then as a known value. The codes 0, 1 and 2 are not hero
        // ids, and CheckHeroesAndBosses keeps heroes from using them.
        if (!ParseInt32(hero)) {
            report.Error(name, key, "heroID", "must be a decimal number, found \"" + hero + "\"");
        } else if (hero != "0" && hero != "1" && hero != "2" &&
                   !(facts.IsHero(hero) && facts.IsItem(hero, "HeroItem"))) {
            report.Error(name, key, "heroID", "\"" + hero + "\" is neither 0, 1, 2 nor a hero of 英雄表");
        }
        if (level == 1 && hero != "0") report.Warn(name, key, "heroID", "the first level should have no enemy hero");
        for (const auto& [field, files] :
             {std::make_pair("lineID", &data.enemies), std::make_pair("obstacleID", &data.obstacles)}) {
            const std::string id = GetStr(row, field);
            // "0" stands for a random layout and needs no file of its own. Another id is looked up
            // among the files that loaded, so a file that exists but could not be parsed is
            // reported here too.
            if (id != "0" && !files->count(id)) report.Error(name, key, field, "layout \"" + id + "\" does not exist");
        }
        const std::string rewards = GetStr(row, "rewardID");
        if (rewards.empty()) report.Warn(name, key, "rewardID", "the level gives no reward");
        for (const std::string& r : Split(rewards, ',')) {
            // A reward that does not exist is only a warning for a level, while CheckStages makes
            // it an error for a stage.
            if (!rewards.empty() && !facts.T("奖励表").contains(r)) {
                report.Warn(name, key, "rewardID", "reward \"" + r + "\" does not exist and is dropped silently");
            }
        }
        const std::string bossId = GetStr(row, "bossID");
        if (model == 2) {
            // The boss must be a boss item and have a row in 怪物表 at exactly this enemy level. The
            // second test is made only if the first passes.
            if (!facts.IsKind(bossId, kBossKinds)) {
                report.Error(name, key, "bossID", "\"" + bossId + "\" is not a boss item");
            } else if (!facts.boss.count({bossId, el})) {
                report.Error(name, key, "bossID",
                             "怪物表 has no row for " + bossId + " at level " + std::to_string(el));
            }
        } else if (model == 1 && !bossId.empty()) {
            report.Error(name, key, "bossID", "must be empty on a normal level");
        }
        const int64_t box = GetInt(row, "rewardBox");
        // 0 means no box. Otherwise the number is turned into text and looked up as an item id;
        // HeroNormal and the other box types are refused.
        if (box != 0) {
            const std::string id = std::to_string(box);
            if (!(facts.IsItem(id, "MainBoxType") &&
                  (facts.itemName.at(id) == "Normal" || facts.itemName.at(id) == "High"))) {
                report.Error(name, key, "rewardBox", "must be 0 or the item of the Normal or High box, found " + id);
            }
        }
        if (model == 1) {
            // With heroID "1" or "2" all heroes are returned, so each of them needs an upgrade row
            // at this enemy level. A hero that is unknown is skipped, because it was reported
            // above.
            for (const std::string& h : facts.EnemyHeroes(row)) {
                if (facts.IsHero(h) && !facts.heroUp.count({h, el})) {
                    report.Error(name, key, "heroID",
                                 "enemy hero " + h + " has no 英雄升级表 row at level " + std::to_string(el));
                }
            }
        }
    }
}

void CheckArenas(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "地图表";
    Table t = facts.T(name);
    // t.at throws when the row is absent, so the stage of the default arena is read only in the
    // second branch.
    if (!t.contains("1000")) {
        report.Error(name, "1000", "", "the default arena \"1000\" is missing");
    } else if (auto s = ParseInt32(GetStr(t.at("1000"), "stageID")); !s || *s > 1) {
        report.Error(name, "1000", "stageID", "the default arena must be open from stage 1");
    }
    if (t.size() < 2) report.Error(name, "", "", "at least two arenas are needed");
    int64_t position = 1;
    std::set<int64_t> stages;
    for (const auto& [key, row] : t.items()) {
        if (!facts.itemType.count(GetStr(row, "item_Id"))) {
            report.Error(name, key, "item_Id", "has no item row (name and icons)");
        }
        // levelNo must repeat the position of the row, counted from 1, so inserting an arena means
        // renumbering the ones behind it.
        if (GetInt(row, "levelNo") != position) {
            report.Error(name, key, "levelNo", "must be " + std::to_string(position) + " (the position in the table)");
        }
        ++position;
        // stageID is text in this table although it holds one number. It is parsed first, and the
        // tests for repeats and range run only on a valid number.
        auto stage = ParseInt32(GetStr(row, "stageID"));
        if (!stage) {
            report.Error(name, key, "stageID", "must be a decimal number");
        } else {
            if (!stages.insert(*stage).second)
                report.Error(name, key, "stageID", "another arena opens at the same stage");
            // The stage must lie between 1 and the highest stage. Whether the player can get that
            // far is tested in CheckProgression.
            if (*stage < 1 || *stage > facts.maxStage) {
                report.Error(name, key, "stageID", "stage " + std::to_string(*stage) + " does not exist");
            }
        }
        if (!Contains(kBaseKinds, GetStr(row, "baseSkin"))) {
            report.Error(name, key, "baseSkin", "must be BasePurple1, BaseOrange1 or BaseGreen1");
        }
        if (GetStr(row, "name").empty()) report.Error(name, key, "name", "must name the arena model");
        if (GetStr(row, "obstacle").empty()) report.Error(name, key, "obstacle", "must name the block model");
    }
}

void CheckRewards(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "奖励表";
    Table t = facts.T(name);
    if (!t.contains("50000")) {
        report.Error(name, "50000", "", "the daily ad gift's reward is missing");
    } else if (!facts.IsItem(GetStr(t.at("50000"), "item_ID"), "CurrencyId") ||
               facts.itemName.at(GetStr(t.at("50000"), "item_ID")) != "Diamond") {
        report.Error(name, "50000", "item_ID", "the daily ad gift grants diamonds");
    }
    // The gift shows row "50000" but grants the first row of type 2: they must be the same row.
    bool giftRow = false;
    for (const auto& [key, row] : t.items()) {
        // Only the first row of type 2 is looked at; the loop ends there. Later rows of the same
        // type are allowed.
        if (GetInt(row, "rewardType") == 2) {
            if (key != "50000")
                report.Error(name, key, "rewardType", "the first row of type 2 must be \"50000\" (the gift shown)");
            giftRow = true;
            break;
        }
    }
    if (!giftRow) report.Error(name, "50000", "rewardType", "no row of type 2: the daily ad gift would grant nothing");
    // Rows with amount 0 are allowed only as "nothing" prizes of random pools.
    std::set<std::string> inRandom, elsewhere;
    auto pools = [&](const std::string& table, const std::vector<std::pair<const char*, bool>>& columns) {
        for (const auto& [key, row] : facts.T(table).items()) {
            for (const auto& [column, random] : columns) {
                // A pool that cannot be parsed is skipped without a message, because CheckDraws
                // reports it.
                if (auto entries = ParsePool(GetStr(row, column))) {
                    for (const PoolEntry& e : *entries) (random ? inRandom : elsewhere).insert(e.key);
                }
            }
        }
    };
    // Here true marks a random pool. The list in CheckDraws has the same columns but its flag
    // marks guaranteed pools, so the two lists have opposite values and must not be swapped.
    const std::vector<std::pair<const char*, bool>> lucky = {{"heroGuarantee", false},    {"heroRandom", true},
                                                             {"soldierGuarantee", false}, {"soldierRandom", true},
                                                             {"equipGuarantee", false},   {"equipRandom", true}};
    pools("普通抽取表", lucky);
    pools("高级抽取表", lucky);
    // In the tutorial table soldierRandom is entered as not random, so an empty prize is refused
    // there, while heroRandom and equipRandom may hold one.
    pools("新手引导抽取表", {{"heroGuarantee", false},
                             {"heroRandom", true},
                             {"soldierGuarantee", false},
                             {"soldierRandom", false},
                             {"equipGuarantee", false},
                             {"equipRandom", true}});
    pools("大厅抽取表", {{"itemGuarantee", false}, {"itemRandom", true}});
    for (const auto& [table, field] : {std::make_pair("关卡表", "rewardID"), std::make_pair("等级表", "rewardID")}) {
        for (const auto& [key, row] : facts.T(table).items()) {
            for (const std::string& r : Split(GetStr(row, field), ',')) elsewhere.insert(r);
        }
    }
    // The daily ad gift hands out this row directly, so it must have a real amount.
    elsewhere.insert("50000");
    for (const auto& [key, row] : t.items()) {
        const std::string num = GetStr(row, "rewardNum");
        auto amount = ParseInt64(num);
        if (!amount) {
            report.Error(name, key, "rewardNum", "must be the decimal text of a 64-bit integer, found \"" + num + "\"");
        } else if (*amount < 0) {
            // 0 needs both conditions: the key is in a random pool and nowhere else. A zero row
            // used in heroRandom passes; if a stage names it as well, or if nothing uses it, it is
            // reported.
            report.Error(name, key, "rewardNum", "must not be negative");
        } else if (*amount == 0 && (elsewhere.count(key) || !inRandom.count(key))) {
            report.Error(name, key, "rewardNum", "0 is allowed only for a prize of random draw pools");
        }
        const std::string item = GetStr(row, "item_ID");
        const bool currency = facts.IsItem(item, "CurrencyId");
        // A fragment counts only if 碎片映射 links it to a unit; otherwise the reward could not be
        // credited to one.
        const bool fragment = facts.IsItem(item, "Fragment") && facts.unitOfFragment.count(item);
        const bool box = facts.IsItem(item, "MainBoxType") &&
                         (facts.itemName.at(item) == "Normal" || facts.itemName.at(item) == "High");
        if (!currency && !fragment && !box) {
            report.Error(name, key, "item_ID",
                         "\"" + item + "\" is not a currency, a mapped fragment or a Normal/High box");
        }
    }
}

void CheckStages(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "等级表";
    Table t = facts.T(name);
    if (t.size() < 2) report.Error(name, "", "", "at least two stages are needed");
    // Stages that serve as enemy level of a normal level. Only these need enemy ink; on other
    // stages it may be 0.
    std::set<int64_t> usedAsEnemy;
    for (const auto& [key, row] : facts.T("关卡表").items()) {
        if (GetInt(row, "GameLevelModel") == 1) usedAsEnemy.insert(GetInt(row, "enemyLevel"));
    }
    int64_t expected = 1;
    for (const auto& [key, row] : t.items()) {
        const int64_t id = GetInt(row, "stageID");
        if (id != expected) {
            report.Error(name, key, "stageID",
                         "stages must run 1, 2, 3, ... in file order: expected " + std::to_string(expected));
        }
        // Like the levels, the count goes on from the id that was found, so a single gap gives a
        // single error.
        expected = id + 1;
        if (GetInt(row, "stageEXP") <= 0) report.Error(name, key, "stageEXP", "must be > 0");
        const std::string rewards = GetStr(row, "rewardID");
        if (rewards.empty()) report.Error(name, key, "rewardID", "a stage needs at least one reward");
        for (const std::string& r : Split(rewards, ',')) {
            // The test for an empty text avoids a second error for the one empty part that Split
            // returns.
            if (!rewards.empty() && !facts.T("奖励表").contains(r)) {
                report.Error(name, key, "rewardID", "reward \"" + r + "\" does not exist");
            }
        }
        if (GetInt(row, "inkCapacity") <= 0) report.Error(name, key, "inkCapacity", "must be > 0");
        if (GetInt(row, "gold") < 0) report.Error(name, key, "gold", "must be >= 0");
        if (GetInt(row, "diamond") < 0) report.Error(name, key, "diamond", "must be >= 0");
        if (usedAsEnemy.count(id) && GetInt(row, "enemyInk") <= 0) {
            report.Error(name, key, "enemyInk", "must be > 0: normal levels use this stage as enemy level");
        }
    }
    // Stage experience gates should grow.
    int64_t previous = 0;
    for (const auto& [key, row] : t.items()) {
        const int64_t gate = GetInt(row, "stageEXP");
        // Compares neighbours only and then moves on, so gates of 100, 80, 90 give one warning,
        // for 80. Equal gates pass.
        if (gate < previous) report.Warn(name, key, "stageEXP", "smaller than the previous stage's gate");
        previous = gate;
    }
}

void CheckDraws(const DataSet& data, Report& report) {
    Facts facts(data);
    // The flag is true for guaranteed pools, the ones that must not hold an empty prize.
    // CheckRewards uses the opposite meaning for its own list.
    const std::vector<std::pair<const char*, bool>> lucky = {{"heroGuarantee", true},    {"heroRandom", false},
                                                             {"soldierGuarantee", true}, {"soldierRandom", false},
                                                             {"equipGuarantee", true},   {"equipRandom", false}};
    const std::vector<std::pair<const char*, bool>> box = {{"itemGuarantee", true}, {"itemRandom", false}};
    // Checks one pool cell. A malformed text ends the check at once, as there are no entries to
    // look at.
    auto checkPool = [&](const std::string& table, const std::string& key, const char* column, bool guarantee,
                         const Json& row) {
        const std::string text = GetStr(row, column);
        auto entries = ParsePool(text);
        if (!entries) {
            report.Error(table, key, column,
                         "must be entries \"rewardKey,weight\" joined by \"|\", found \"" + text + "\"");
            return;
        }
        int64_t total = 0;
        for (const PoolEntry& e : *entries) {
            if (!facts.T("奖励表").contains(e.key)) {
                report.Error(table, key, column, "reward \"" + e.key + "\" does not exist");
                // An unknown reward adds no weight, so a pool made up of unknown rewards is also
                // reported as adding up to 0.
                continue;
            }
            if (e.weight < 0) report.Error(table, key, column, "weight of \"" + e.key + "\" must be >= 0");
            // Negative weights count as 0, so they cannot cancel out good ones: weights 5 and -5
            // total 5 and give one error, for the negative entry.
            total += std::max<int64_t>(e.weight, 0);
            // value_or(1) makes an unreadable amount count as "not empty"; CheckRewards reports
            // the unreadable text itself.
            if (guarantee && facts.RewardAmount(e.key).value_or(1) == 0) {
                report.Error(table, key, column, "a guaranteed pool must not hold the empty prize \"" + e.key + "\"");
            }
        }
        if (total <= 0) report.Error(table, key, column, "the pool's weights add up to 0");
    };
    auto checkRows = [&](const std::string& table, const std::vector<std::pair<const char*, bool>>& columns,
                         const std::vector<const char*>& circles) {
        // The ids are returned as numbers, so "7" and "07" are the same id when the normal and
        // high tables are compared further down.
        std::set<int64_t> ids;
        for (const auto& [key, row] : facts.T(table).items()) {
            if (auto id = ParseInt32(key))
                ids.insert(*id);
            else
                report.Error(table, key, "id", "draw ids must be decimal numbers");
            if (!ParseRange(GetStr(row, "stageID"))) {
                report.Error(table, key, "stageID",
                             "must be \"a,b\" with integers a <= b, found \"" + GetStr(row, "stageID") + "\"");
            }
            for (const auto& [column, guarantee] : columns) checkPool(table, key, column, guarantee, row);
            for (const char* c : circles) {
                if (GetInt(row, c) < 1) report.Error(table, key, c, "must be >= 1 (rounds per draw)");
            }
        }
        return ids;
    };
    // Tests that each stage from 1 to maxStage lies in the range of some row. With the ranges
    // "1,10" and "12,20" and 20 stages, stage 11 is reported. With a type given, only rows of that
    // type count; rows with a malformed range cover nothing.
    auto covers = [&](const std::string& table, std::optional<int64_t> type) {
        for (int64_t stage = 1; stage <= facts.maxStage; ++stage) {
            bool covered = false;
            for (const auto& [key, row] : facts.T(table).items()) {
                if (type && GetInt(row, "type") != *type) continue;
                if (auto r = ParseRange(GetStr(row, "stageID")); r && r->first <= stage && stage <= r->second)
                    covered = true;
            }
            if (!covered) {
                report.Error(table, "", "stageID",
                             "no row" + (type ? " of type " + std::to_string(*type) : std::string()) +
                                 " covers stage " + std::to_string(stage));
            }
        }
    };
    const std::vector<const char*> luckyCircles = {"heroCircle", "soldierCircle", "equipCircle"};
    checkRows("新手引导抽取表", lucky, luckyCircles);
    const auto normalIds = checkRows("普通抽取表", lucky, luckyCircles);
    const auto highIds = checkRows("高级抽取表", lucky, luckyCircles);
    checkRows("大厅抽取表", box, {"heroCircle"});
    for (const char* table : {"普通抽取表", "高级抽取表", "大厅抽取表"}) {
        if (facts.T(table).empty()) report.Error(table, "", "", "the table must not be empty");
    }
    // Also reports a tutorial table that is empty or failed to load, so it needs no place in the
    // loop above.
    if (facts.T("新手引导抽取表").size() != 1) report.Error("新手引导抽取表", "", "", "must hold exactly one row");
    for (int64_t id : normalIds) {
        // The two tables must not share ids, although each is a table of its own, because equal
        // ids would bring their pools together.
        if (highIds.count(id))
            report.Error("高级抽取表", std::to_string(id), "id", "also an id of 普通抽取表 (their pools would merge)");
    }
    covers("普通抽取表", std::nullopt);
    covers("高级抽取表", std::nullopt);
    // The box table holds two kinds of rows, and each kind has to cover all stages by itself.
    covers("大厅抽取表", 1);
    covers("大厅抽取表", 2);
    for (const auto& [key, row] : facts.T("大厅抽取表").items()) {
        const int64_t type = GetInt(row, "type");
        if (type != 1 && type != 2) report.Error("大厅抽取表", key, "type", "must be 1 (normal box) or 2 (high box)");
    }
}

void CheckStore(const DataSet& data, Report& report) {
    Facts facts(data);
    // The store can hand out currencies and fragments that belong to a unit. Boxes, which are
    // allowed as rewards, are not accepted here.
    auto grantable = [&](const std::string& item) {
        return facts.IsItem(item, "CurrencyId") || (facts.IsItem(item, "Fragment") && facts.unitOfFragment.count(item));
    };
    const std::string premium = "精选表";
    for (const auto& [key, row] : facts.T(premium).items()) {
        const int64_t buyType = GetInt(row, "buyType");
        if (buyType != 1 && buyType != 2) report.Error(premium, key, "buyType", "must be 1 (ad) or 2 (diamonds)");
        if (!grantable(GetStr(row, "item_ID")))
            report.Error(premium, key, "item_ID", "must be a currency or a mapped fragment");
        if (GetInt(row, "rewardNum") <= 0) report.Error(premium, key, "rewardNum", "must be > 0");
        // The price matters only for diamond offers; an offer paid with an ad may have any price
        // in the table.
        if (buyType == 2 && GetInt(row, "buyPrice") <= 0)
            report.Error(premium, key, "buyPrice", "a diamond offer needs a price > 0");
        if (GetInt(row, "discount") < 0) report.Error(premium, key, "discount", "must be >= 0");
        if (!ParseRange(GetStr(row, "stageID")))
            report.Error(premium, key, "stageID", "must be \"a,b\" with integers a <= b");
    }
    // An absent setting reads as 0, so the comparison below gives no warning for it; CheckSettings
    // reports the absence.
    auto setting = [&](const char* id) {
        auto it = facts.T("综合配置表").find(id);
        return it == facts.T("综合配置表").end() ? 0 : GetInt(*it, "value");
    };
    // Counts the enabled offers per stage and compares them with how many the shop picks: setting
    // 12 for ads and 13 for diamonds. If setting 12 is 2 and one ad offer covers stage 8, stage 8
    // gets a warning.
    for (int64_t stage = 1; stage <= facts.maxStage; ++stage) {
        int64_t ads = 0, diamonds = 0;
        for (const auto& [key, row] : facts.T(premium).items()) {
            auto r = ParseRange(GetStr(row, "stageID"));
            // Both ends of the range are included. An offer without the enable member counts as
            // enabled, which is why CheckForm lets that member be absent.
            if (!r || stage < r->first || stage > r->second || !GetBool(row, "enable", true)) continue;
            (GetInt(row, "buyType") == 1 ? ads : diamonds) += 1;
        }
        if (ads < setting("12") || diamonds < setting("13")) {
            report.Warn(premium, "", "stageID",
                        "stage " + std::to_string(stage) + " has " + std::to_string(ads) + " ad and " +
                            std::to_string(diamonds) + " diamond offers, fewer than settings 12/13 pick");
        }
    }
    const std::string exchange = "汇率表";
    for (const auto& [key, row] : facts.T(exchange).items()) {
        const int64_t buyType = GetInt(row, "buyType");
        if (buyType != 1 && buyType != 2) report.Error(exchange, key, "buyType", "must be 1 (ad) or 2 (diamonds)");
        if (GetInt(row, "rewardNum") <= 0) report.Error(exchange, key, "rewardNum", "must be > 0");
        if (buyType == 2 && GetInt(row, "cost") <= 0)
            report.Error(exchange, key, "cost", "a diamond offer needs a cost > 0");
        if (GetInt(row, "buyTime") < 0) report.Error(exchange, key, "buyTime", "must be >= 0 (0 = no limit)");
        // Only a warning, because gold is granted whatever this field says; the field would just
        // be misleading.
        if (GetStr(row, "item_ID") != "1")
            report.Warn(exchange, key, "item_ID", "the exchange always grants gold; name item \"1\"");
    }
}

void CheckBreakthroughs(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "广告突破表";
    std::set<std::pair<std::string, int64_t>> seen;
    // Collects the gates of each unit so that they can be compared in level order, whatever their
    // order in the file.
    std::map<std::string, std::vector<std::tuple<int64_t, int64_t, int64_t, std::string>>> gates;
    for (const auto& [key, row] : facts.T(name).items()) {
        const std::string target = GetStr(row, "target");
        const int64_t level = GetInt(row, "level");
        // A row with a bad target is left out of all later tests, since there is no level table to
        // compare it with.
        if (!facts.IsUnit(target)) {
            report.Error(name, key, "target", "\"" + target + "\" is not an enabled soldier or a hero");
            continue;
        }
        if (!seen.insert({target, level}).second)
            report.Error(name, key, "level", "a second gate at this level (never read)");
        // Heroes and soldiers have separate upgrade tables. Indexing with [] adds a 0 for a unit
        // without rows, so a gate of such a unit is reported at whatever level it stands.
        const int64_t max = facts.IsHero(target) ? facts.heroUpMax[target] : facts.upCostMax[target];
        if (level < 2 || level > max) {
            report.Error(name, key, "level", "a gate must stand at a level from 2 to " + std::to_string(max));
        }
        if (GetInt(row, "ADTime") < 0) report.Error(name, key, "ADTime", "must be >= 0");
        // The level is the first element because the tuples are sorted by it. The row key goes
        // last and is used for the message.
        gates[target].emplace_back(level, GetInt(row, "hpPromotion"), GetInt(row, "attPromotion"), key);
    }
    for (auto& [target, list] : gates) {
        // Sorting puts the gates in rising level order, so each one can be compared with the gate
        // just below it. Bonuses of 20 at level 10 and 15 at level 20 give an error for the
        // second.
        std::sort(list.begin(), list.end());
        for (size_t i = 1; i < list.size(); ++i) {
            // only the highest passed gate counts, so a later gate must not give less
            if (std::get<1>(list[i]) < std::get<1>(list[i - 1])) {
                report.Error(name, std::get<3>(list[i]), "hpPromotion", "smaller than the bonus of the lower gate");
            }
            if (std::get<2>(list[i]) < std::get<2>(list[i - 1])) {
                report.Error(name, std::get<3>(list[i]), "attPromotion", "smaller than the bonus of the lower gate");
            }
        }
    }
}

void CheckSkills(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "技能表";
    std::set<std::pair<int64_t, int64_t>> levels;
    // The effect ids are collected first, because the skill rows below refer to them.
    std::set<std::string> effects;
    for (const auto& [key, row] : facts.T("技能效果表").items()) {
        if (!effects.insert(GetStr(row, "effectID")).second) {
            report.Error("技能效果表", key, "effectID", "another row has the same effect id");
        }
    }
    for (const auto& [key, row] : facts.T(name).items()) {
        const int64_t id = GetInt(row, "skillID");
        const int64_t level = GetInt(row, "skillLevel");
        // A skill has one row per level, so the pair of skill id and level must be unique, while
        // the skill id alone may repeat.
        if (!levels.insert({id, level}).second) {
            report.Error(name, key, "skillLevel",
                         "skill " + std::to_string(id) + " already has a row at level " + std::to_string(level));
        }
        if (!effects.count(GetStr(row, "effectID"))) {
            report.Error(name, key, "effectID", "\"" + GetStr(row, "effectID") + "\" is not in 技能效果表");
        }
        if (GetStr(row, "skillIcon").empty()) report.Error(name, key, "skillIcon", "must name the icon sprite");
        // "{0}" is the only placeholder the text may hold; other braces break formatting.
        std::string text = GetStr(row, "description");
        // Removes the allowed placeholders and looks for braces that are left. "Deals {0}% damage"
        // leaves no brace and passes; "Deals {1}% damage" keeps both of its braces and is
        // reported.
        for (size_t p; (p = text.find("{0}")) != std::string::npos;) text.erase(p, 3);
        if (text.find_first_of("{}") != std::string::npos) {
            report.Error(name, key, "description", "holds a brace other than the placeholder {0}");
        }
        const double cd = GetFloat(row, "CD");
        if (cd <= 0 || cd > 100) {
            report.Warn(name, key, "CD", "outside 0..100: valid only for a cool-down trigger, found " + Num(cd));
        }
    }
    for (const auto& [key, row] : facts.T("英雄表").items()) {
        const int64_t skill = GetInt(row, "skillID");
        // Unlike soldiers, heroes may not use 0 for "no skill". The rest is skipped, as there is
        // no skill to look up.
        if (skill == 0) {
            report.Error("英雄表", key, "skillID", "a hero needs an active skill");
            continue;
        }
        bool found = false;
        for (const auto& [k, s] : facts.T(name).items()) {
            // The hero's skill needs a row at level 1, and that row must have a name.
            if (GetInt(s, "skillID") == skill && GetInt(s, "skillLevel") == 1) found = !GetStr(s, "skillName").empty();
        }
        if (!found)
            report.Error("英雄表", key, "skillID", "skill " + std::to_string(skill) + " needs a named level-1 row");
    }
    for (const auto& [key, row] : facts.T("技能效果表").items()) {
        if (GetStr(row, "effectID") != key) continue;  // reported by the form check
        if (!std::isfinite(GetFloat(row, "value"))) report.Error("技能效果表", key, "value", "must be a finite number");
    }
}

void CheckStars(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "升星表";
    std::set<std::pair<std::string, int64_t>> seen;
    // The highest star per target has to be complete before the second loop, which treats the top
    // star differently.
    std::map<std::string, int64_t> maxStar;
    for (const auto& [key, row] : facts.T(name).items()) {
        const std::string target = GetStr(row, "target");
        const int64_t star = GetInt(row, "starLevel");
        if (!facts.IsItem(target, "DrawItem") && !facts.IsItem(target, "HeroItem")) {
            report.Error(name, key, "target", "\"" + target + "\" is not a soldier or hero item");
        }
        if (!seen.insert({target, star}).second) report.Error(name, key, "starLevel", "a second row for this star");
        maxStar[target] = std::max(maxStar[target], star);
        if (GetInt(row, "hpPromotion") < 0) report.Error(name, key, "hpPromotion", "must be >= 0");
        if (GetInt(row, "attPromotion") < 0) report.Error(name, key, "attPromotion", "must be >= 0");
    }
    // Pairs of skill id and level, for quick tests of whether a skill exists at a level.
    std::set<std::pair<int64_t, int64_t>> skillLevels;
    for (const auto& [k, s] : facts.T("技能表").items())
        skillLevels.insert({GetInt(s, "skillID"), GetInt(s, "skillLevel")});
    for (const auto& [key, row] : facts.T(name).items()) {
        const std::string target = GetStr(row, "target");
        const int64_t star = GetInt(row, "starLevel");
        // fragment is the cost of rising from this star to the next. The top star has no next one,
        // so its cost is not tested.
        if (star < maxStar[target] && GetInt(row, "fragment") < 2) {
            report.Error(name, key, "fragment", "rising a star must cost at least 2 fragments");
        }
        const char* slots[] = {"passiveSkill", "activeSkill1", "activeSkill2", "activeSkill3"};
        for (const char* slot : slots) {
            const std::string skill = GetStr(row, slot);
            // An empty slot means no skill at this star and is allowed for heroes and soldiers
            // alike.
            if (skill.empty()) continue;
            if (!facts.IsHero(target)) {
                report.Error(name, key, slot, "soldiers have no star skills");
                continue;
            }
            // The slot holds a row key of 技能表, not a skill id; the skill id and level are then
            // read from that row.
            auto it = facts.T("技能表").find(skill);
            if (it == facts.T("技能表").end()) {
                report.Error(name, key, slot, "\"" + skill + "\" is not a key of 技能表");
                continue;
            }
            // The row named at a star must have the same skill level as the star: at star 3 it has
            // to be a level-3 row.
            if (GetInt(*it, "skillLevel") != star) {
                report.Error(name, key, slot,
                             "names skill level " + std::to_string(GetInt(*it, "skillLevel")) + " at star " +
                                 std::to_string(star));
            }
            const int64_t id = GetInt(*it, "skillID");
            // Requires rows for the star before and for this star. At star 3 the skill needs
            // levels 2 and 3; at star 1 the previous level would be 0 and is skipped.
            for (int64_t level : {star - 1, star}) {
                if (level < 1) continue;
                if (!skillLevels.count({id, level})) {
                    report.Error(name, key, slot,
                                 "skill " + std::to_string(id) + " has no row at level " + std::to_string(level));
                }
            }
        }
    }
    // Enabled soldiers and heroes together are the units a player can raise.
    std::vector<std::string> units = facts.enabledSoldiers;
    units.insert(units.end(), facts.heroes.begin(), facts.heroes.end());
    for (const std::string& unit : units) {
        const int64_t max = maxStar.count(unit) ? maxStar[unit] : 0;
        // At least two stars are needed so that there is one step to take. A unit without rows has
        // a maximum of 0 and is reported here too; the loop below then does nothing.
        if (max < 2) report.Error(name, "", "starLevel", unit + " needs star rows 1..n with n >= 2");
        for (int64_t s = 1; s <= max; ++s) {
            if (!seen.count({unit, s}))
                report.Error(name, "", "starLevel", unit + " has no row at star " + std::to_string(s));
        }
    }
}

// Checks the hero table, then the hero upgrade rows, then the boss rows. The ids and levels tested
// here are the ones that CheckLevels refers to from the level table.
void CheckHeroesAndBosses(const DataSet& data, Report& report) {
    Facts facts(data);
    for (const auto& [key, row] : facts.T("英雄表").items()) {
        if (!facts.IsItem(key, "HeroItem")) report.Error("英雄表", key, "", "the key is not a hero item");
        const int64_t quality = GetInt(row, "quality");
        if (quality < 0 || quality > 4) report.Error("英雄表", key, "quality", "must be 0..4");
        for (const char* f : {"attackRange", "attackSpeed", "movingSpeed", "alertRange"}) {
            if (GetFloat(row, f) <= 0) report.Error("英雄表", key, f, "must be > 0");
        }
        // a hero notices enemies before it can hit them, as soldiers do
        if (GetFloat(row, "alertRange") < GetFloat(row, "attackRange"))
            report.Error("英雄表", key, "alertRange", "must be >= attackRange");
    }
    for (const std::string& hero : facts.heroes) {
        // levels name enemy heroes by this id as a number; 0, 1 and 2 mean none / any / an unlocked one
        auto id = ParseInt32(hero);
        // The spelling must be canonical, because a number written back as text has to find the
        // same key: "012" parses as 12 and would not match. Negative numbers are refused by the
        // same comparison with 2.
        if (!id || *id <= 2 || std::to_string(*id) != hero) {
            report.Error("英雄表", hero, "heroID", "a hero's item id must be a decimal number other than 0, 1 and 2");
        }
    }
    const std::string brannoc = facts.IdOf("HeroItem", "Brannoc");
    // The two tests give the same error: there is no hero item named Brannoc, or there is one
    // without a row in the hero table.
    if (brannoc.empty() || !facts.IsHero(brannoc)) report.Error("英雄表", brannoc, "", "Brannoc must be a hero");
    std::set<std::pair<std::string, int64_t>> seen;
    for (const auto& [key, row] : facts.T("英雄升级表").items()) {
        const std::string unit = GetStr(row, "item_id");
        if (!facts.IsHero(unit)) report.Error("英雄升级表", key, "item_id", "\"" + unit + "\" is not a hero of 英雄表");
        if (!seen.insert({unit, GetInt(row, "level")}).second)
            report.Error("英雄升级表", key, "level", "a second row for this level");
        if (GetInt(row, "att") <= 0) report.Error("英雄升级表", key, "att", "must be > 0");
        if (GetInt(row, "hp") <= 0) report.Error("英雄升级表", key, "hp", "must be > 0");
        if (GetInt(row, "goldCost") < 0) report.Error("英雄升级表", key, "goldCost", "must be >= 0");
    }
    for (const std::string& hero : facts.heroes) {
        // heroUpMax is read with at after count, so the lookup adds no entry. 0 stands for a hero
        // without rows and is reported on the next line.
        const int64_t max = facts.heroUpMax.count(hero) ? facts.heroUpMax.at(hero) : 0;
        if (max < 1) report.Error("英雄升级表", "", "item_id", "hero " + hero + " has no level rows");
        // Levels must run from 1 to the maximum without a gap, the same rule that CheckUpCost
        // applies to soldiers.
        for (int64_t l = 1; l <= max; ++l) {
            if (!facts.heroUp.count({hero, l}))
                report.Error("英雄升级表", "", "level", hero + " has no row at level " + std::to_string(l));
        }
    }
    // The set is used again for the bosses. It must be emptied first, so that pairs from the hero
    // table cannot count as repeats.
    seen.clear();
    for (const auto& [key, row] : facts.T("怪物表").items()) {
        const std::string unit = GetStr(row, "item_id");
        if (!facts.IsKind(unit, kBossKinds))
            report.Error("怪物表", key, "item_id", "\"" + unit + "\" is not a boss item");
        if (!seen.insert({unit, GetInt(row, "level")}).second)
            report.Error("怪物表", key, "level", "a second row for this level");
        if (GetInt(row, "att") <= 0) report.Error("怪物表", key, "att", "must be > 0");
        if (GetInt(row, "hp") <= 0) report.Error("怪物表", key, "hp", "must be > 0");
    }
}

void CheckFragments(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string name = "碎片映射";
    std::set<std::string> fragments;
    for (const auto& [key, row] : facts.T(name).items()) {
        if (!facts.IsKind(key, kSoldierKinds) && !facts.IsItem(key, "HeroItem")) {
            report.Error(name, key, "", "the key is not a soldier or hero item");
            // Without a valid unit there is no fragment name to expect, so the other tests of this
            // row are skipped.
            continue;
        }
        const std::string fragment = GetStr(row, "fragmentID");
        // The fragment is tied to the unit by name: the item called Archer must map to the item
        // called ArcherFragment.
        const std::string expected = facts.UnitName(key) + "Fragment";
        if (!facts.IsItem(fragment, "Fragment") || facts.itemName.at(fragment) != expected) {
            report.Error(name, key, "fragmentID", "must be the item of " + expected + ", found \"" + fragment + "\"");
        }
        // The mapping must be one to one, because Facts turns it around and would keep just the
        // first unit of a shared fragment.
        if (!fragments.insert(fragment).second)
            report.Error(name, key, "fragmentID", "another unit maps to the same fragment");
    }
    // The loop above checks the rows that exist; this one finds units without a row.
    std::vector<std::string> units = facts.enabledSoldiers;
    units.insert(units.end(), facts.heroes.begin(), facts.heroes.end());
    for (const std::string& unit : units) {
        if (!facts.T(name).contains(unit)) report.Error(name, unit, "", "unit has no fragment row");
    }
}

void CheckProgression(const DataSet& data, Report& report) {
    Facts facts(data);
    // Replay the stage experience of winning every level once, stages capped at the last row.
    int64_t stage = 1, progress = 0;
    for (const auto& [key, row] : facts.T("关卡表").items()) {
        // With gates of 100 and 150 and 80 per level: after level 2 the total is 160, so 100 is
        // taken off and stage 2 starts with 60. After level 4 it is 220, so 150 is taken off and
        // stage 3 starts with 70.
        progress += GetInt(row, "stageEXP");
        // Advances only while a next stage exists, so the last stage keeps collecting. Each pass
        // raises the stage by one, so the loop ends. It is a loop because one big reward may pass
        // several gates.
        while (facts.stageById.count(stage) && facts.stageById.count(stage + 1)) {
            const int64_t gate = GetInt(*facts.stageById.at(stage), "stageEXP");
            // The gate must be exceeded: with a gate of 100, exactly 100 does not lead to the next
            // stage.
            if (progress <= gate) break;
            progress -= gate;
            ++stage;
        }
    }
    for (const auto& [key, row] : facts.T("地图表").items()) {
        // A stage text that is no number is left to CheckArenas. A reachable arena is one whose
        // stage is not above the stage reached by the replay.
        if (auto s = ParseInt32(GetStr(row, "stageID")); s && *s > stage) {
            report.Error(
                "地图表", key, "stageID",
                "stage " + std::to_string(*s) + " is never reached: all levels lead to stage " + std::to_string(stage));
        }
    }
    if (stage < facts.maxStage) {
        report.Warn("等级表", "", "stageEXP",
                    "the levels lead only to stage " + std::to_string(stage) + " of " + std::to_string(facts.maxStage));
    }
    // The ink upgrade is priced from the ink level, which starts at the stage.
    for (int64_t level = 1; level <= facts.maxStage; ++level) {
        // The ink table is looked up by row key, so there must be a key for each number from 1 to
        // the highest stage; the level field inside the row is not used.
        if (!facts.T("墨水量表").contains(std::to_string(level))) {
            report.Error("墨水量表", std::to_string(level), "goldCost",
                         "ink level " + std::to_string(level) + " has no upgrade price");
        }
    }
    for (const auto& [key, row] : facts.T("墨水量表").items()) {
        if (GetInt(row, "goldCost") < 0) report.Error("墨水量表", key, "goldCost", "must be >= 0");
    }
}

void CheckLayouts(const DataSet& data, Report& report) {
    Facts facts(data);
    const std::string obstacleDir = "Levels/LevelData/ObstacleData/";
    const std::string enemyDir = "Levels/LevelData/EnemyData/";
    // Checks one JSON object of a layout against a list of member names and type letters. It
    // returns false when a member is absent or has the wrong type. Callers must then skip the
    // object, because they read its arrays with at. Unknown members and a different order give
    // warnings and do not change the result.
    auto members = [&](const std::string& file, const std::string& row, const Json& object,
                       const std::vector<std::pair<const char*, char>>& fields) {
        if (!object.is_object()) {
            report.Error(file, row, "", "must be a JSON object");
            return false;
        }
        bool ok = true;
        // Position within the object, compared with the same position in the expected list.
        // Unknown members are counted as well.
        size_t index = 0;
        for (const auto& [member, value] : object.items()) {
            const bool known =
                std::any_of(fields.begin(), fields.end(), [&](const auto& s) { return member == s.first; });
            if (!known)
                report.Warn(file, row, member, "names no member of the layout record");
            else if (index < fields.size() && member != fields[index].first)
                report.Warn(file, row, member,
                            "members are written in the order " + std::string(fields[0].first) + ", ...");
            ++index;
        }
        // The letters stand for JSON types: s string, i integer, n any number, a array. A new
        // letter needs its own case, or the member would be accepted as soon as it is present.
        for (const auto& [member, type] : fields) {
            const Json* v = Member(object, member);
            bool good = v != nullptr;
            if (good) {
                switch (type) {
                    case 's':
                        good = v->is_string();
                        break;
                    case 'i':
                        good = v->is_number_integer();
                        break;
                    case 'n':
                        good = v->is_number();
                        break;
                    case 'a':
                        good = v->is_array();
                        break;
                }
            }
            if (!good) {
                report.Error(file, row, member, v == nullptr ? "missing" : "has the wrong JSON type: " + v->dump());
                ok = false;
            }
        }
        return ok;
    };
    // Set by the first enemy file that passes the form test; later files are compared with it, and
    // the obstacle files compare their columns with it. It stays empty if no enemy file passes.
    std::optional<std::pair<int64_t, int64_t>> area;  // enemy row, column shared by all files
    std::string areaFile;
    for (const auto& [id, file] : data.enemies) {
        const std::string path = enemyDir + id + ".json";
        if (!members(path, "", file, {{"id", 's'}, {"row", 'i'}, {"column", 'i'}, {"lineItems", 'a'}})) continue;
        const int64_t rows = GetInt(file, "row"), cols = GetInt(file, "column");
        if (rows < 1 || cols < 1) report.Error(path, "", "row", "a drawing area needs row >= 1 and column >= 1");
        if (!area) {
            area = {rows, cols};
            // Remembered so that the message can name the file that the size is compared with.
            areaFile = id;
        } else if (area->first != rows || area->second != cols) {
            report.Error(path, "", "row",
                         "area " + std::to_string(rows) + "x" + std::to_string(cols) + " differs from file " +
                             areaFile + " (" + std::to_string(area->first) + "x" + std::to_string(area->second) +
                             "): a replayed file must fit the field");
        }
        size_t li = 0;
        for (const Json& line : file.at("lineItems")) {
            // The counter goes up for each stroke, even one that is then skipped, so the index in
            // a finding is the real position in the array.
            const std::string lrow = "lineItems[" + std::to_string(li++) + "]";
            if (!members(path, lrow, line, {{"id", 's'}, {"pointItems", 'a'}})) continue;
            if (line.at("pointItems").empty()) report.Warn(path, lrow, "pointItems", "a stroke without points");
            size_t pi = 0;
            for (const Json& point : line.at("pointItems")) {
                const std::string prow = lrow + ".pointItems[" + std::to_string(pi++) + "]";
                if (!members(path, prow, point, {{"x", 'n'}, {"y", 'n'}, {"z", 'n'}})) continue;
                // x runs along the columns and z along the rows. y must be a number but has no
                // limits here. Points exactly on the edge are allowed, so with 10 columns x may be
                // 10.
                const double x = GetFloat(point, "x"), z = GetFloat(point, "z");
                if (x < 0 || x > cols)
                    report.Error(path, prow, "x", "outside the area's columns 0.." + std::to_string(cols));
                if (z < 0 || z > rows)
                    report.Error(path, prow, "z", "outside the area's rows 0.." + std::to_string(rows));
            }
        }
    }
    for (const auto& [id, file] : data.obstacles) {
        const std::string path = obstacleDir + id + ".json";
        if (!members(path, "", file, {{"id", 's'}, {"row", 'i'}, {"column", 'i'}, {"barrierItems", 'a'}})) continue;
        const int64_t rows = GetInt(file, "row"), cols = GetInt(file, "column");
        // An obstacle block may have 0 rows but needs a column, while an enemy drawing area needs
        // at least one of each.
        if (rows < 0) report.Error(path, "", "row", "must be >= 0");
        if (cols < 1) report.Error(path, "", "column", "must be >= 1");
        // Skipped when there was no valid enemy file to take the size from.
        if (area && cols != area->second)
            report.Warn(path, "", "column", "differs from the drawing areas' column count");
        if (rows % 2 != 0 || cols % 2 != 0)
            report.Warn(path, "", "row", "odd sizes shift the block's centre by half a cell");
        size_t bi = 0;
        for (const Json& item : file.at("barrierItems")) {
            const std::string brow = "barrierItems[" + std::to_string(bi++) + "]";
            if (!members(path, brow, item,
                         {{"barrierType", 's'}, {"x", 'n'}, {"y", 'n'}, {"z", 'n'}, {"yRotation", 'n'}}))
                continue;
            const std::string type = GetStr(item, "barrierType");
            // The type is text, so the number 1 without quotes was already refused by the form
            // test, and here only the four digits as strings pass.
            if (type != "1" && type != "2" && type != "3" && type != "4") {
                report.Error(path, brow, "barrierType", "must be \"1\" to \"4\", found \"" + type + "\"");
            }
            const double x = GetFloat(item, "x"), z = GetFloat(item, "z");
            if (x < 0 || x > cols)
                report.Error(path, brow, "x", "outside the block's columns 0.." + std::to_string(cols));
            if (z < 0 || z > rows) report.Error(path, brow, "z", "outside the block's rows 0.." + std::to_string(rows));
        }
    }
    // Normal levels need strokes to replay; "0" may replay any of the 26 files.
    for (const auto& [key, row] : facts.T("关卡表").items()) {
        if (GetInt(row, "GameLevelModel") != 1) continue;
        const std::string lineId = GetStr(row, "lineID");
        std::vector<std::string> ids;
        // A level with "0" may get any of the standard files, so each of them has to contain
        // strokes. Otherwise only the file it names counts.
        if (lineId == "0") {
            for (int i = 1; i <= kLayoutCount; ++i) ids.push_back(std::to_string(i));
        } else {
            ids.push_back(lineId);
        }
        for (const std::string& id : ids) {
            auto it = data.enemies.find(id);
            // This loop looks at all loaded files, including those that failed the form test
            // above, so it must first make sure that lineItems exists and is an array; at would
            // throw if it were absent.
            if (it != data.enemies.end() && it->second.contains("lineItems") && it->second.at("lineItems").is_array() &&
                it->second.at("lineItems").empty()) {
                report.Error("关卡表", key, "lineID",
                             "enemy file " + id + " has no strokes: the enemy would never draw");
            }
        }
    }
    // The obstacle guide runs on level 2: the row the game finds for it is the first whose level is 2.
    for (const auto& [key, row] : facts.T("关卡表").items()) {
        if (GetInt(row, "level") != 2) continue;
        const std::string o = GetStr(row, "obstacleID");
        auto file = data.obstacles.find(o);
        if (o != "0" && file != data.obstacles.end() && file->second.contains("barrierItems") &&
            file->second.at("barrierItems").is_array() && file->second.at("barrierItems").empty()) {
            report.Warn("关卡表", key, "obstacleID",
                        "level 2 teaches obstacles but its block " + obstacleDir + o + ".json is empty");
        }
        // Ends the loop after the first row with level 2, as later rows with that level are not
        // the ones used.
        break;
    }
}

void CheckAdTable(const DataSet& data, Report& report) {
    const std::string file = "Ad/adInfo.csv";
    // The loader stays silent about this file, so its absence is reported here. Without it there
    // is nothing else to check.
    if (!data.adTablePresent) {
        report.Error(file, "", "", "file is missing or unreadable");
        return;
    }
    // A quoting error does not end the check: the records before the broken one were kept and are
    // still tested.
    if (!data.adError.empty()) report.Error(file, "", "", data.adError);
    if (!data.adUtf8) report.Error(file, "", "", "the text is not valid UTF-8");
    if (data.adRecords.empty()) {
        report.Error(file, "", "", "the table is empty");
        return;
    }
    // The first record that is not blank is the header; its fields give the column names.
    const auto& header = data.adRecords.front().fields;
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string& h = header[i];
        // Columns without a name and those starting with "#" are ignored, so they may repeat.
        if (h.empty() || h[0] == '#') continue;
        if (!column.emplace(h, i).second) report.Error(file, "header", h, "column name repeated");
        if (kAdRecordFields.count(h))
            report.Error(file, "header", h, "column name clashes with a field of the ad record");
    }
    if (!column.count("rit_scene")) {
        report.Error(file, "header", "rit_scene", "the header has no column rit_scene");
        // The loop below reads this column from each record and needs its position, so the check
        // cannot go on without it.
        return;
    }
    std::map<std::string, int> placements;
    for (size_t r = 0; r < data.adRecords.size(); ++r) {
        const CsvRecord& rec = data.adRecords[r];
        const std::string row = "line " + std::to_string(rec.line);
        // Comes before the header is skipped, so the limit applies to the header line as well.
        if (rec.rawLength >= 32768) report.Error(file, row, "", "record longer than 32767 characters");
        if (r == 0) continue;
        // Extra fields are tolerated, but a record with too few is skipped. That keeps the index
        // of rit_scene within the record's fields.
        if (rec.fields.size() < header.size()) {
            report.Error(
                file, row, "",
                "has " + std::to_string(rec.fields.size()) + " fields, the header " + std::to_string(header.size()));
            continue;
        }
        placements[rec.fields[column.at("rit_scene")]]++;
    }
    // Placements 1 to 16 need exactly one record each, so both none and several are errors.
    for (int p = 1; p <= 16; ++p) {
        const std::string id = std::to_string(p);
        auto it = placements.find(id);
        if (it == placements.end())
            report.Error(file, id, "rit_scene", "placement " + id + " has no row");
        else if (it->second > 1)
            report.Error(file, id, "rit_scene", "placement " + id + " has " + std::to_string(it->second) + " rows");
    }
    for (const auto& [id, count] : placements) {
        auto n = ParseInt32(id);
        // Catches values outside the list and other spellings. A record with "01" is reported
        // here, and placement "1" is reported above as having no row.
        if (!n || *n < 1 || *n > 16 || std::to_string(*n) != id) {
            report.Error(file, id, "rit_scene", "\"" + id + "\" is not a placement \"1\" to \"16\"");
        }
    }
}

}  // namespace

// The registry of checks, each with a name and its function; a new check runs only once it is
// listed here. Most later checks read wrong types as defaults, so Form comes first and its
// findings explain the ones that follow.
const std::vector<Check>& AllChecks() {
    static const std::vector<Check> checks = {
        {"Form", CheckForm},
        {"Settings", CheckSettings},
        {"Items", CheckItems},
        {"Unlocks", CheckUnlocks},
        {"Soldiers", CheckSoldiers},
        {"UpgradeCosts", CheckUpCost},
        {"Levels", CheckLevels},
        {"Arenas", CheckArenas},
        {"Rewards", CheckRewards},
        {"Stages", CheckStages},
        {"Draws", CheckDraws},
        {"Store", CheckStore},
        {"Breakthroughs", CheckBreakthroughs},
        {"Skills", CheckSkills},
        {"Stars", CheckStars},
        {"HeroesAndBosses", CheckHeroesAndBosses},
        {"Fragments", CheckFragments},
        {"Progression", CheckProgression},
        {"Layouts", CheckLayouts},
        {"AdTable", CheckAdTable},
    };
    return checks;
}

void RunAllChecks(const DataSet& data, Report& report) {
    // Findings are appended in the order of the list. The data is passed as const and the checks
    // share nothing but the report, so a single entry of AllChecks can also be run alone.
    for (const Check& check : AllChecks()) check.run(data, report);
}

}  // namespace qfdata
