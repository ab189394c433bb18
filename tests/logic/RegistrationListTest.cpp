// The registration-ordered registry behind the listener lists: values run in
// the order they registered (never by address), equal values are refused, and
// a walk survives listeners that add, remove or re-register while it runs.
#include "RegistrationList.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using Engine::cRegistrationList;

namespace
{

struct sNamed {
    int* slot = nullptr;
    std::string name;
};
// Two entries are the same listener when they watch the same slot.
struct sSameSlot {
    bool operator()(const sNamed& a, const sNamed& b) const { return a.slot == b.slot; }
};

TEST(RegistrationList, WalksInRegistrationOrderAgainstAddressOrderAndRefusesEqualValues)
{
    std::array<int, 3> slots{};
    cRegistrationList<int*> list;
    // Highest address first.
    EXPECT_TRUE(list.add(&slots[2]));
    EXPECT_TRUE(list.add(&slots[0]));
    EXPECT_TRUE(list.add(&slots[1]));
    EXPECT_FALSE(list.add(&slots[0])) << "an equal value is registered already";
    std::vector<int*> walked;
    list.forEach([&](int* value) { walked.push_back(value); });
    EXPECT_EQ(walked, (std::vector<int*>{&slots[2], &slots[0], &slots[1]}));

    EXPECT_TRUE(list.remove(&slots[0]));
    EXPECT_FALSE(list.remove(&slots[0]));
    EXPECT_TRUE(list.add(&slots[0])) << "registers again, now last";
    walked.clear();
    list.forEach([&](int* value) { walked.push_back(value); });
    EXPECT_EQ(walked, (std::vector<int*>{&slots[2], &slots[1], &slots[0]}));

    // A custom equality: the first registration of a slot keeps its data.
    cRegistrationList<sNamed, sSameSlot> named;
    EXPECT_TRUE(named.add({&slots[1], "one"}));
    EXPECT_FALSE(named.add({&slots[1], "other"}));
    ASSERT_NE(named.find({&slots[1], ""}), nullptr);
    EXPECT_EQ(named.find({&slots[1], ""})->name, "one");
    EXPECT_EQ(named.find({&slots[0], ""}), nullptr);
    EXPECT_TRUE(named.remove({&slots[1], "anything"}));
    EXPECT_TRUE(named.empty());
}

// What each listener does when it is called, in a table: the walk sees only
// the listeners registered when it started and still registered (by the same
// registration) when their turn comes; the next walk sees the list as left.
TEST(RegistrationList, ListenersMayChangeTheListWhileItIsWalked)
{
    struct sCase {
        const char* what;
        // Run by listener "a" (registered first of a, b, c).
        std::function<void(cRegistrationList<std::string>&)> byA;
        std::vector<std::string> thisWalk;
        std::vector<std::string> nextWalk;
    };
    const std::vector<sCase> cases = {
        {"nothing", [](auto&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"removes a later one", [](auto& l) { l.remove("b"); }, {"a", "c"}, {"a", "c"}},
        {"removes itself", [](auto& l) { l.remove("a"); }, {"a", "b", "c"}, {"b", "c"}},
        {"adds one", [](auto& l) { l.add("d"); }, {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"removes a later one and registers it again",
         [](auto& l) {
             l.remove("b");
             l.add("b");
         },
         {"a", "c"},
         {"a", "c", "b"}},
        {"clears the list", [](auto& l) { l.clear(); }, {"a"}, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cRegistrationList<std::string> list;
        for (const char* name : {"a", "b", "c"})
            list.add(name);
        bool acted = false;
        std::vector<std::string> walked;
        list.forEach([&](const std::string& name) {
            walked.push_back(name);
            if (name == "a" && !acted) {
                acted = true;
                c.byA(list);
            }
        });
        EXPECT_EQ(walked, c.thisWalk);
        walked.clear();
        list.forEach([&](const std::string& name) { walked.push_back(name); });
        EXPECT_EQ(walked, c.nextWalk);
    }
}

// A caller that may lose the list during the walk (a button deleted by its own
// listener) walks a snapshot and checks each entry before using the list.
TEST(RegistrationList, ASnapshotEntryIsHeldOnlyByItsOwnRegistration)
{
    cRegistrationList<int> list;
    list.add(1);
    list.add(2);
    const auto snapshot = list.snapshot();
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_TRUE(list.holds(snapshot[0]));
    list.remove(1);
    EXPECT_FALSE(list.holds(snapshot[0]));
    list.add(1);
    EXPECT_FALSE(list.holds(snapshot[0])) << "a new registration of an equal value";
    EXPECT_TRUE(list.holds(snapshot[1]));
    EXPECT_EQ(list.entries().back().value, 1);
}

} // namespace
