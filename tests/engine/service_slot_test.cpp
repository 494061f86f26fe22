/*
 * Checks a slot that holds one object and makes a default when it is asked for one while empty.
 * Two greeters stand in as the default and its replacement, and the default's static counters show
 * when the slot makes one and frees it. The fixture zeroes those counters, so the numbers in a
 * test count from its own start.
 */
#include "engine/service_slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pf {
namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};

// Counts how many defaults were made and are still alive, to see when the slot makes a fresh one.
class DefaultGreeter final : public IGreeter {
public:
    DefaultGreeter() { ++made, ++alive; }
    ~DefaultGreeter() override { --alive; }
    std::string Greet() override { return "default"; }
    static inline int made = 0;
    static inline int alive = 0;
};

class NamedGreeter final : public IGreeter {
public:
    explicit NamedGreeter(std::string name) : name(std::move(name)) {}
    std::string Greet() override { return name; }
    std::string name;
};

class ServiceSlotTest : public testing::Test {
protected:
    void SetUp() override { DefaultGreeter::made = DefaultGreeter::alive = 0; }
};

TEST_F(ServiceSlotTest, TheDefaultIsMadeOnFirstUseOnceAndFreshAgainAfterNullOrReset) {
    ServiceSlot<IGreeter, DefaultGreeter> slot;
    EXPECT_EQ(slot.Existing(), nullptr);
    EXPECT_EQ(DefaultGreeter::made, 0) << "nothing is made before it is asked for";

    // This reference is good only until the next Set, which frees the object behind it.
    IGreeter& first = slot.Get();
    EXPECT_EQ(first.Greet(), "default");
    EXPECT_EQ(&slot.Get(), &first);
    EXPECT_EQ(slot.Existing(), &first);
    EXPECT_EQ(DefaultGreeter::made, 1);

    slot.Set(std::make_unique<NamedGreeter>("test double"));
    EXPECT_EQ(slot.Get().Greet(), "test double");
    EXPECT_EQ(DefaultGreeter::alive, 0) << "the replaced default is freed";

    // Null frees the named greeter but makes nothing yet: Existing stays null until the Get below
    // raises the count from 1 to 2.
    slot.Set(nullptr);
    EXPECT_EQ(slot.Existing(), nullptr);
    EXPECT_EQ(slot.Get().Greet(), "default");
    EXPECT_EQ(DefaultGreeter::made, 2) << "null puts a fresh default back";

    slot.Reset();
    EXPECT_EQ(DefaultGreeter::alive, 0);
    EXPECT_EQ(slot.Get().Greet(), "default");
    EXPECT_EQ(DefaultGreeter::made, 3);
}

TEST_F(ServiceSlotTest, EmplaceBuildsTheObjectInPlaceOfWhatWasThere) {
    ServiceSlot<IGreeter, DefaultGreeter> slot;
    slot.Get();
    // The Get above matters: it puts a default in the slot, so alive falling to 0 shows that
    // Emplace freed it.
    NamedGreeter& named = slot.Emplace<NamedGreeter>("built here");
    EXPECT_EQ(&slot.Get(), &named);
    EXPECT_EQ(slot.Get().Greet(), "built here");
    EXPECT_EQ(DefaultGreeter::alive, 0);

    // A value slot: the default is the value's own default.
    struct Endpoint {
        std::string url;
    };
    // With no second type given, Get makes an Endpoint itself, so a plain struct needs no
    // interface.
    ServiceSlot<Endpoint> value;
    EXPECT_EQ(value.Get().url, "");
    value.Emplace(Endpoint{"https://example.test"});
    EXPECT_EQ(value.Get().url, "https://example.test");
}

}  // namespace
}  // namespace pf
