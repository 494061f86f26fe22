/*
 * Reads JSON into plain structs and writes them back, guided by the key tables that the structs
 * return from Fields(). Day holds Reward both singly and in a vector, so nested reading and
 * writing are exercised too. One test takes a good input through read, write and read again; the
 * other feeds in wrong types and checks the message and the unchanged record.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

// The initial values double as defaults for absent keys: {"amount": 3} reads as 3 coins.
struct Reward {
    std::string kind = "coins";
    int amount = 10;
    static constexpr auto Fields() {
        return std::make_tuple(JsonField<Reward, std::string>{"kind", &Reward::kind},
                               JsonField<Reward, int>{"amount", &Reward::amount});
    }
};

struct Day {
    float scale = 1.5f;
    bool taken = false;
    std::vector<std::string> notes;
    std::vector<Reward> rewards;
    Reward bonus;
    // The tuple's order fixes the key order of the output, whatever the input had: "rewards" is
    // read before "scale" below but written after it.
    static constexpr auto Fields() {
        return std::make_tuple(JsonField<Day, float>{"scale", &Day::scale},
                               JsonField<Day, bool>{"taken", &Day::taken},
                               JsonField<Day, std::vector<std::string>>{"notes", &Day::notes},
                               JsonField<Day, std::vector<Reward>>{"rewards", &Day::rewards},
                               JsonField<Day, Reward>{"bonus", &Day::bonus});
    }
};

TEST(JsonRecordTest, NestedRecordsRoundTripInDeclaredOrderWithDefaultsForMissingKeys) {
    Day day;
    std::string error;
    // "extra" matches no field and is passed over without an error, while "taken" and "bonus" are
    // absent and keep their defaults.
    auto in = OrderedJson::parse(R"({"extra": 1, "rewards": [{"amount": 3}, {"kind": "gems", "amount": 1}],
                                     "scale": 2, "notes": ["a", "b"]})");
    ASSERT_TRUE(ReadJsonRecord(in, day, error)) << error;
    EXPECT_EQ(day.scale, 2.0f);  // a whole number where a fraction is expected
    EXPECT_FALSE(day.taken);
    EXPECT_EQ(day.notes, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(day.rewards.size(), 2u);
    EXPECT_EQ(day.rewards[0].kind, "coins");
    EXPECT_EQ(day.rewards[1].kind, "gems");
    EXPECT_EQ(day.bonus.amount, 10);

    OrderedJson out = WriteJsonRecord(day);
    EXPECT_EQ(out.dump(),
              R"({"scale":2.0,"taken":false,"notes":["a","b"],"rewards":[{"kind":"coins","amount":3},)"
              R"({"kind":"gems","amount":1}],"bonus":{"kind":"coins","amount":10}})");
    Day again;
    ASSERT_TRUE(ReadJsonRecord(out, again, error));
    // The structs define no ==, so the two records are compared through the JSON they produce.
    EXPECT_EQ(WriteJsonRecord(again), out);
}

TEST(JsonRecordTest, WrongTypesNameTheKeyAndLeaveTheRecordAlone) {
    struct Case {
        const char* json;
        const char* error;
    };
    // 1e300 is valid JSON but far beyond a float's largest value, about 3.4e38, so it must be
    // refused rather than become infinity.
    const Case cases[] = {
        {R"({"scale": "big"})", "key 'scale': expected a number, found string"},
        {R"({"scale": 1e300})", "key 'scale': number"},
        {R"({"notes": ["a", 2]})", "key 'notes': value 1: expected a text, found an integer"},
        {R"({"rewards": [{"amount": 1.5}]})",
         "key 'rewards': value 0: key 'amount': expected an integer, found a fraction"},
        {R"({"bonus": []})", "key 'bonus': expected an object, found array"},
        {R"({"taken": 1})", "key 'taken': expected true or false, found an integer"},
        {R"([1])", "expected an object, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Day day;
        // A preset value shows up a half-applied read: in ["a", 2] the first element is fine and
        // only the second fails, yet "kept" must remain.
        day.notes = {"kept"};
        std::string error;
        EXPECT_FALSE(ReadJsonRecord(OrderedJson::parse(c.json), day, error));
        // rfind from position 0 matches only at the start, so an expected text may be just the
        // beginning of the message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(day.notes, std::vector<std::string>{"kept"});
    }
}

}  // namespace
}  // namespace pf
