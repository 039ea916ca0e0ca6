/*
 * Covers the JSON layer from text to structs and back. ParseJson turns text into a tree and
 * enforces the depth and duplicate-name rules, FromJson and ReadJson fill a struct from that tree,
 * and ToJson with DumpJson go the other way. A struct takes part through one Describe template
 * that hands each field's name and reference to a visitor, so reading and writing share a single
 * field list. The tests also pin the wording of mapping errors and the insertion-ordered map that
 * holds objects with free keys.
 */
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

enum class Quality : int32_t { Common = 0, Rare = 1 };

// Used both as a single member and as an element of a vector, which lets the error tests check
// nested paths such as 'reward.count' and 'rewards[1].id'.
struct Reward {
    std::string id;
    int32_t count = 0;
    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("count", count);
    }
};

// Several defaults are deliberately not zero ("none", 3, 1.5, true), so a test can tell a field
// that kept its default from one that was reset to empty.
struct SoldierData {
    std::string soliderID = "none";
    int32_t type = 3;
    int64_t price = 0;
    float attackRange = 1.5f;
    double weight = 0;
    bool enable = true;
    Quality quality = Quality::Common;
    std::optional<std::string> note;
    std::vector<int32_t> levels;
    Reward reward;
    std::vector<Reward> rewards;
    qf::OrderedMap<int32_t> stages;
    template <class V>
    void Describe(V& v) {
        // The order of these calls is the member order of the written JSON, and the strings are
        // the names looked up on reading. Moving a line changes the text expected by the
        // round-trip test.
        v("soliderID", soliderID);
        v("type", type);
        v("price", price);
        v("attackRange", attackRange);
        v("weight", weight);
        v("enable", enable);
        v("quality", quality);
        v("note", note);
        v("levels", levels);
        v("reward", reward);
        v("rewards", rewards);
        v("stages", stages);
    }
};

// Parses and maps the text, then hands back the error message so that a table can compare it in
// full. Only JsonError is caught; another exception type would escape and fail the calling test.
std::string ErrorOf(const std::string& text) {
    try {
        qf::FromJson<SoldierData>(qf::ParseJson(text));
    } catch (const qf::JsonError& e) {
        return e.what();
    }
    return "no error";
}

TEST(JsonParseTest, BlankIsNullAndFaultsThrow) {
    EXPECT_TRUE(qf::ParseJson("").is_null());
    EXPECT_TRUE(qf::ParseJson(" \r\n\t").is_null());
    EXPECT_TRUE(qf::ParseJson("null").is_null());
    // One text per kind of fault: unclosed object, trailing comma, single quotes, cut-off literal,
    // text after the value, a number beyond double's range, and a byte that is not valid UTF-8.
    for (const char* bad : {"{", "[1,]", "{'a':1}", "nul", "{\"a\":1} x", "1e400", "\"\xff\""})
        EXPECT_THROW(qf::ParseJson(bad), qf::JsonError) << bad;
}

TEST(JsonParseTest, DuplicateMemberNamesAreRejectedPerObject) {
    try {
        qf::ParseJson(R"({"a":1,"b":{"x":1},"a":2})");
        FAIL() << "duplicate accepted";
    } catch (const qf::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("'a'"), std::string::npos) << e.what();
    }
    // The k in the first element does not count against the second; the throw comes from the two k
    // members inside the second object.
    EXPECT_THROW(qf::ParseJson(R"([{"k":1},{"k":2,"k":3}])"), qf::JsonError);
    // The same name in sibling or nested objects is fine.
    auto j = qf::ParseJson(R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})");
    EXPECT_EQ(j["b"][1]["a"], 3);
}

// times must not be negative: the cast to size_t would turn it into a huge reserve request.
std::string Repeat(std::string_view piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out.append(piece);
    return out;
}

// `levels` nested arrays (or objects) holding 0.
std::string NestedArrays(int levels) {
    return Repeat("[", levels) + "0" + Repeat("]", levels);
}
// Each level has just one member, so reusing the name "a" does not run into the duplicate check,
// which works per object.
std::string NestedObjects(int levels) {
    return Repeat("{\"a\":", levels) + "0" + Repeat("}", levels);
}

// Nesting is bounded, so outside text cannot exhaust the stack when the document is read, copied, written or freed.
TEST(JsonParseTest, NestingBeyondTheLimitIsRefused) {
    // Cases are built from the constant, so they sit exactly on either side of the limit. Objects
    // and arrays count alike: one object around max - 1 arrays makes max levels. The 10000 shallow
    // siblings show that depth falls again when a container closes; a counter that only grew would
    // refuse them.
    const int max = qf::kMaxJsonDepth;
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at the limit", NestedArrays(max), true},
        {"arrays one over", NestedArrays(max + 1), false},
        {"objects at the limit", NestedObjects(max), true},
        {"objects one over", NestedObjects(max + 1), false},
        {"mixed at the limit", "{\"k\":" + NestedArrays(max - 1) + "}", true},
        {"a member after a value at the limit", "{\"1\":" + NestedArrays(max - 1) + ",\"2\":0}", true},
        {"a member after a very deep value", "{\"1\":" + NestedArrays(100000) + ",\"2\":0}", false},
        {"very deep objects", NestedObjects(100000), false},
        {"very deep and unclosed", Repeat("[", 100000), false},
        {"wide but shallow", "[" + Repeat("[[]],", 10000) + "0]", true},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            EXPECT_NO_THROW(qf::ParseJson(c.text)) << c.what;
            continue;
        }
        try {
            qf::ParseJson(c.text);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const qf::JsonError& e) {
            // The expected message spells out 512 while the cases come from kMaxJsonDepth, so a
            // new limit has to be matched here too.
            EXPECT_NE(std::string(e.what()).find("nested more than 512 deep"), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // The deepest document accepted round-trips (dump and parse again).
    const qf::Json deepest = qf::ParseJson(NestedArrays(max));
    EXPECT_EQ(qf::ParseJson(qf::DumpJson(deepest)), deepest);
}

TEST(JsonParseTest, MemberOrderIsKeptAndDumpIsCompact) {
    auto j = qf::ParseJson(R"({"z":1, "a":[true,null], "m":"兑换"})");
    EXPECT_EQ(qf::DumpJson(j), R"({"z":1,"a":[true,null],"m":"兑换"})");
    // JSON has no notation for infinity or NaN, so writing must throw instead of producing text
    // that cannot be read again.
    qf::Json bad = {{"x", std::numeric_limits<double>::infinity()}};
    EXPECT_THROW(qf::DumpJson(bad), qf::JsonError);
    EXPECT_THROW(qf::DumpJson(qf::Json(std::nan(""))), qf::JsonError);
}

TEST(JsonMappingTest, ReadsByFieldNameWithDefaultsAndSkips) {
    // Members without a matching field are skipped along with their whole subtree, at the top
    // level and inside reward. The price is the lowest int64_t, which would lose its exact value
    // if it passed through a double, and attackRange shows that a float field accepts a whole
    // number.
    auto s = qf::FromJson<SoldierData>(qf::ParseJson(R"({
        "unknown": {"deep": [1, 2]},
        "soliderID": "S1", "type": 7, "price": -9223372036854775808, "attackRange": 2, "weight": 0.25,
        "enable": false, "quality": 1, "note": "n", "levels": [1, 2, 3],
        "reward": {"id": "gold", "count": 5, "extra": 1},
        "rewards": [{"id": "a"}, {"count": 2}],
        "stages": {"3": 30, "1": 10, "2": 20}
    })"));
    EXPECT_EQ(s.soliderID, "S1");
    EXPECT_EQ(s.type, 7);
    EXPECT_EQ(s.price, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(s.attackRange, 2.0f);
    EXPECT_EQ(s.weight, 0.25);
    EXPECT_FALSE(s.enable);
    EXPECT_EQ(s.quality, Quality::Rare);
    EXPECT_EQ(s.note, "n");
    EXPECT_EQ(s.levels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(s.reward.id, "gold");
    EXPECT_EQ(s.reward.count, 5);
    ASSERT_EQ(s.rewards.size(), 2u);
    // The first element has no count and the second no id; both fall back to the member defaults
    // of Reward.
    EXPECT_EQ(s.rewards[0].count, 0);
    EXPECT_EQ(s.rewards[1].id, "");
    // Keys stay in text order, 3 then 1 then 2, and are not sorted by their numeric value.
    EXPECT_EQ(s.stages.Keys(), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(s.stages.At("1"), 10);

    // With no member present, each field checked here keeps its initializer from the struct.
    auto empty = qf::FromJson<SoldierData>(qf::ParseJson("{}"));
    EXPECT_EQ(empty.soliderID, "none");
    EXPECT_EQ(empty.type, 3);
    EXPECT_EQ(empty.attackRange, 1.5f);
    EXPECT_TRUE(empty.enable);
}

// An explicit null differs from an absent member: soliderID becomes "" here, while leaving it out
// keeps "none". This holds for strings, optionals, containers and nested structs; an integer field
// refuses null, as the next test shows.
TEST(JsonMappingTest, NullReadsAsEmpty) {
    auto s = qf::FromJson<SoldierData>(
        qf::ParseJson(R"({"soliderID": null, "note": null, "levels": null, "reward": null, "stages": null})"));
    EXPECT_EQ(s.soliderID, "");
    EXPECT_FALSE(s.note.has_value());
    EXPECT_TRUE(s.levels.empty());
    EXPECT_EQ(s.reward.count, 0);
    EXPECT_TRUE(s.stages.empty());
}

// Conversions are strict. 1.0 is no integer although its value is whole, 2147483648 is one more
// than int32_t can hold, and an enum is read by number and not by name. The path in the message
// joins members with dots and puts zero-based indexes in brackets; at the root there is no field
// to name, so the prefix is missing.
TEST(JsonMappingTest, WrongTypesNameTheField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"type": 1.0})", "field 'type': expected integer"},
        {R"({"type": 1.5})", "field 'type': expected integer"},
        {R"({"type": "5"})", "field 'type': expected integer"},
        {R"({"type": 2147483648})", "field 'type': integer out of range"},
        {R"({"type": null})", "field 'type': expected integer"},
        {R"({"price": 9223372036854775808})", "field 'price': integer out of range"},
        {R"({"quality": "Rare"})", "field 'quality': expected integer"},
        {R"({"attackRange": "2"})", "field 'attackRange': expected number"},
        {R"({"attackRange": 1e39})", "field 'attackRange': number out of range"},
        {R"({"enable": 1})", "field 'enable': expected boolean"},
        {R"({"soliderID": 5})", "field 'soliderID': expected string"},
        {R"({"levels": {}})", "field 'levels': expected array"},
        {R"({"levels": [1, "2"]})", "field 'levels[1]': expected integer"},
        {R"({"reward": {"count": true}})", "field 'reward.count': expected integer"},
        {R"({"rewards": [{}, {"id": 1}]})", "field 'rewards[1].id': expected string"},
        {R"({"stages": {"a": 1.5}})", "field 'stages.a': expected integer"},
        {R"({"stages": [1]})", "field 'stages': expected object"},
        {R"([1])", "expected object"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(JsonMappingTest, WritesInDescribeOrderAndRoundTrips) {
    SoldierData s;
    s.soliderID = "士兵";
    // 0.1f must come out as 0.1, not as the longer digits it shows when widened to double, and
    // must read back as the same float.
    s.attackRange = 0.1f;
    s.levels = {4};
    // Added as b then a, so an implementation that sorted its keys would fail the text comparison
    // below.
    s.stages.Add("b", 2);
    s.stages.Add("a", 1);
    s.rewards.push_back({"x", 1});
    std::string text = qf::DumpJson(qf::ToJson(s));
    // The empty optional is written as null and not left out, and weight keeps its decimal point
    // as 0.0.
    EXPECT_EQ(text,
              R"({"soliderID":"士兵","type":3,"price":0,"attackRange":0.1,"weight":0.0,"enable":true,"quality":0,)"
              R"("note":null,"levels":[4],"reward":{"id":"","count":0},"rewards":[{"id":"x","count":1}],)"
              R"("stages":{"b":2,"a":1}})");
    auto back = qf::FromJson<SoldierData>(qf::ParseJson(text));
    EXPECT_EQ(back.attackRange, 0.1f);
    EXPECT_EQ(back.stages.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(qf::DumpJson(qf::ToJson(back)), text);
}

// ReadJson fills an object that already exists, so type stays at 42. FromJson returns a new
// object, where a missing type gives the default 3.
TEST(JsonMappingTest, ReadJsonKeepsWhatTheTextDoesNotName) {
    SoldierData s;
    s.type = 42;
    qf::ReadJson(qf::ParseJson(R"({"soliderID": "x"})"), s);
    EXPECT_EQ(s.type, 42);
    EXPECT_EQ(s.soliderID, "x");
}

struct Saver {
    std::string key;
    qf::LocalDateTime startTime;
    template <class V>
    void Describe(V& v) {
        v("key", key);
        v("startTime", startTime);
    }
};

TEST(JsonMappingTest, DatesAreWrittenAsText) {
    // The date is written with zero-padded fields and a blank between date and time. Reading
    // demands the whole form: a date without a time and a plain number both throw.
    Saver s{"daily", qf::LocalDateTime::FromFields(2024, 5, 6, 7, 8, 9)};
    std::string text = qf::DumpJson(qf::ToJson(s));
    EXPECT_EQ(text, R"({"key":"daily","startTime":"2024-05-06 07:08:09"})");
    EXPECT_EQ(qf::FromJson<Saver>(qf::ParseJson(text)).startTime, s.startTime);
    EXPECT_THROW(qf::FromJson<Saver>(qf::ParseJson(R"({"startTime":"2024-05-06"})")), qf::JsonError);
    EXPECT_THROW(qf::FromJson<Saver>(qf::ParseJson(R"({"startTime":0})")), qf::JsonError);
}

TEST(OrderedMapTest, KeepsInsertionOrderAndRejectsDuplicates) {
    qf::OrderedMap<std::string> m;
    m.Add("2", "b");
    m.Add("1", "a");
    // The rejected Add changes nothing: the size stays 2 and the entry that was already there
    // remains first.
    EXPECT_THROW(m.Add("2", "c"), qf::InvalidOperationError);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.First().first, "2");
    EXPECT_EQ(m.Last().second, "a");
    // Find reports a missing key with a null pointer, while At throws and puts the key into the
    // message.
    EXPECT_EQ(m.Find("3"), nullptr);
    ASSERT_NE(m.Find("1"), nullptr);
    EXPECT_EQ(*m.Find("1"), "a");
    try {
        m.At("兑换金币_9");
        FAIL();
    } catch (const qf::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("兑换金币_9"), std::string::npos);
    }
    std::string order;
    for (const auto& [k, v] : m) order += k + v;
    EXPECT_EQ(order, "2b1a");
    EXPECT_THROW(qf::OrderedMap<int>().First(), qf::InvalidOperationError);
}

}  // namespace
