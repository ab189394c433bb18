// The event store: the change queue and its listeners, the file with every
// event kind, the platform filter, the defaults, cool-downs on a manual clock,
// and a save killed half-way.
#include "events/EventsTestSupport.h"
#include "support/file/SaveSteps.h"

#include "events/AchievementEventInfo.h"
#include "events/AchievementNames.h"
#include "events/EventInfo.h"
#include "events/MessageEvents.h"
#include "system/CountDown.h"
#include "system/GameState.h"

#include "Conversions.h"
#include "Platform.h"
#include "TextConversions.h"
#include "xml/XML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using eventsTest::cEventsWorld;

// Every change the store reports, as "name:kind".
class cRecorder : public iEventHandler
{
  public:
    void onEventChanged(cEventInfo* event, int kind) override
    {
        seen.push_back(event->getUniqueName() + ":" + std::to_string(kind));
    }
    std::vector<std::string> seen;
};

class EventStorageTest : public ::testing::Test
{
  protected:
    void SetUp() override { world.start(); }

    cEventInfo* find(const std::string& name) { return world.store->findByUniqueName(name); }
    // The file's elements as the reader sees them.
    std::unique_ptr<Engine::cXML> fileElements()
    {
        const std::string text = world.storeFile();
        return std::make_unique<Engine::cXML>(text.c_str(), text.size());
    }

    cEventsWorld world;
};

TEST_F(EventStorageTest, ANewProfileHoldsTheAdmittedDefaultsAndWritesThemAtOnce)
{
    EXPECT_NE(find("tellafriend"), nullptr);
    EXPECT_NE(find("subscribe"), nullptr);
    EXPECT_NE(find("sponsorpay"), nullptr);
    EXPECT_EQ(find("rateme"), nullptr) << "refused by the platform filter";
    EXPECT_EQ(find("moreourgames"), nullptr);
    EXPECT_EQ(find("Messenger"), nullptr);
    EXPECT_EQ(find("SparrowMail1"), nullptr);
    EXPECT_NE(find("SparrowMail2"), nullptr);
    // The unknown name would have become a second "MoneyCant".
    int moneyCant = 0;
    for (const auto& [id, event] : world.store->getEvents())
        moneyCant += event->getUniqueName() == "MoneyCant";
    EXPECT_EQ(moneyCant, 1);
    EXPECT_EQ(world.store->getEvents().size(), 3u + achievementCount - 6u);

    const auto file = fileElements();
    EXPECT_EQ(file->countChildren("event"), world.store->getEvents().size());
}

TEST_F(EventStorageTest, KindsMergeUpwardsAndApplyInPostingOrder)
{
    cRecorder recorder;
    world.store->addListener(&recorder);
    ASSERT_EQ(recorder.seen.size(), world.store->getEvents().size()) << "replayed as added";
    recorder.seen.clear();

    auto* first = new cSimpleMessageEventInfo("first");
    auto* second = new cSimpleMessageEventInfo("second");
    auto* third = new cSimpleMessageEventInfo("third");
    world.store->postChange(third, kEventAdded);
    world.store->postChange(first, kEventProgress);
    world.store->postChange(first, kEventAdded);
    world.store->postChange(second, kEventAdded);
    world.store->postChange(second, kEventDone);
    EXPECT_TRUE(second->isDone()) << "kind 2 completes the event";
    EXPECT_EQ(world.store->findById(third->getId()), nullptr) << "stored at the next update";
    EXPECT_EQ(find("third"), third) << "but found by name at once";
    world.frames(1);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"third:0", "first:1", "second:2"}));
    EXPECT_EQ(world.store->findById(third->getId()), third);

    recorder.seen.clear();
    const uint32_t id = first->getId();
    world.store->postChange(first, kEventRemoved);
    world.store->postChange(first, kEventAdded);
    world.frames(1);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"first:3"}));
    EXPECT_EQ(world.store->findById(id), nullptr);
    EXPECT_EQ(find("first"), nullptr);

    world.store->removeListener(&recorder);
    world.store->postChange(third, kEventProgress);
    world.frames(1);
    EXPECT_EQ(recorder.seen.size(), 1u);
}

// Listeners hear a change in the order they were added; one that leaves while
// the others hear it (a dialog that closes on the change) is not called
// again, and adding a listener twice neither doubles its calls nor replays
// the store to it again.
TEST_F(EventStorageTest, ListenersHearInAddingOrderAndOneMayLeaveMeanwhile)
{
    std::vector<std::string> heard;
    struct cNamed : iEventHandler {
        explicit cNamed(std::vector<std::string>& heardBy) : log(heardBy) {}
        void onEventChanged(cEventInfo* event, int) override
        {
            log.push_back(name + " " + event->getUniqueName());
            if (leave)
                leave();
        }
        std::string name;
        std::vector<std::string>& log;
        std::function<void()> leave;
    };
    std::array<std::unique_ptr<cNamed>, 3> listeners;
    for (auto& listener : listeners)
        listener = std::make_unique<cNamed>(heard);
    // Added against the order of their addresses.
    std::sort(listeners.begin(), listeners.end(), std::greater<>());
    listeners[0]->name = "a";
    listeners[1]->name = "b";
    listeners[2]->name = "c";
    for (auto& listener : listeners)
        world.store->addListener(listener.get());
    world.store->addListener(listeners[0].get());
    EXPECT_EQ(heard.size(), 3 * world.store->getEvents().size()) << "replayed once each";
    heard.clear();

    listeners[0]->leave = [&] {
        world.store->removeListener(listeners[1].get());
        listeners[1].reset();
    };
    world.store->postChange(new cSimpleMessageEventInfo("one"), kEventAdded);
    world.store->postChange(new cSimpleMessageEventInfo("two"), kEventAdded);
    world.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a one", "c one", "a two", "c two"}));
    for (auto& listener : listeners)
        if (listener)
            world.store->removeListener(listener.get());
}

TEST_F(EventStorageTest, NextFreeIdSkipsStoredAndPendingIds)
{
    world.store->removeAll(false);
    struct sCase {
        std::vector<uint32_t> stored;
        std::vector<uint32_t> pending;
        uint32_t expected;
    };
    for (const sCase& c :
         std::vector<sCase>{{{}, {}, 1}, {{1, 2, 4}, {}, 3}, {{1, 2, 4}, {3}, 5}, {{2}, {1}, 3}}) {
        world.store->removeAll(false);
        for (uint32_t id : c.stored) {
            auto* event = new cSimpleMessageEventInfo("s");
            event->setId(id);
            world.store->postChange(event, kEventAdded);
        }
        world.store->applyChanges(false);
        for (uint32_t id : c.pending) {
            auto* event = new cSimpleMessageEventInfo("p");
            event->setId(id);
            world.store->postChange(event, kEventAdded);
        }
        EXPECT_EQ(world.store->nextFreeId(), c.expected);
    }
}

TEST_F(EventStorageTest, EveryEventKindRoundTripsThroughTheFile)
{
    find("tellafriend")->complete(true);
    world.store->postChange(new cRecieveStarsEventInfo(12), kEventAdded);
    auto* message = new cSimpleMessageEventInfo("spring_sale");
    world.store->postChange(message, kEventAdded);
    auto* achievement = find("MoneyCant2");
    achievement->setOld(false);
    world.store->postChange(achievement, kEventProgress);
    world.frames(1);
    const std::string before = world.storeFile();
    ASSERT_NE(before.find("unique_name=\"spring_sale\""), std::string::npos);

    world.restart();
    world.frames(1);
    EXPECT_EQ(world.storeFile(), before) << "read back and written again unchanged";
    EXPECT_TRUE(find("tellafriend")->isDone());
    EXPECT_FALSE(find("MoneyCant2")->isOld());
    EXPECT_EQ(dynamic_cast<cAchievementEventInfo*>(find("MoneyCant"))->getAmount(), 50u)
        << "reward from the settings, not the file";
    bool stars = false;
    for (const auto& [id, event] : world.store->getEvents()) {
        if (const auto* grant = dynamic_cast<const cRecieveStarsEventInfo*>(event))
            stars = grant->getStars() == 12;
    }
    EXPECT_TRUE(stars);
}

TEST_F(EventStorageTest, ShareChallengeFromTheFileChangesOfferAmountsWhileItRuns)
{
    world.store->removeAll(false);
    const std::string file = R"(<main><event id="7" event_type="4" unique_name="shareWithFriends"
        is_done="0" finish_time="999999999"/></main>)";
    const Engine::cXML element(file.c_str(), file.size());
    const Engine::cXML* event = nullptr;
    ASSERT_TRUE(element.getChild("event", event));
    auto share = createEventFromXml(*event);
    auto* challenge = dynamic_cast<cShareWithFriendsEvent*>(share.get());
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->getReward(), 7);
    EXPECT_EQ(challenge->getRewards().at("subscribe"), 10);
    world.store->postChange(share.release(), kEventAdded);
    auto* subscribe = new cFreeMoneyEventInfo("subscribe");
    world.store->postChange(subscribe, kEventAdded);
    world.store->applyChanges(false);
    EXPECT_EQ(subscribe->getRewardAmount(), 10);
    challenge->complete(true);
    EXPECT_EQ(subscribe->getRewardAmount(), 20);
}

// The challenge of the default events runs 2 hours, pays 7 stars and lists
// "subscribe" and "tellafriend".
TEST_F(EventStorageTest, AShareChallengePaysOnlyWhenItsOffersAreDoneInTime)
{
    struct sCase {
        const char* name;
        int64_t waitMs;
        int paid;
    };
    for (const sCase& c :
         std::vector<sCase>{{"in time", 60 * 1000, 7}, {"too late", int64_t(3) * 3600 * 1000, 0}}) {
        world.store->removeAll(false);
        world.store->mergeDefaults();
        cRealTimeCountDown twoHours;
        twoHours.start(7200.0f);
        const std::string text =
            "<event event_type=\"4\" unique_name=\"shareWithFriends\" finish_time=\"" +
            std::to_string(static_cast<long long>(twoHours.getFinishTime())) + "\"/>";
        const Engine::cXML element(text.c_str(), text.size());
        world.store->postChange(createEventFromXml(element).release(), kEventAdded);
        world.frames(1);
        cEventInfo* share = find("shareWithFriends");
        ASSERT_NE(share, nullptr);
        EXPECT_FALSE(share->isDone()) << c.name;
        world.clock.advanceMs(c.waitMs);
        const int stars = g_gameState->getStars();
        if (c.paid != 0) {
            find("tellafriend")->complete(false);
            find("subscribe")->complete(false);
            EXPECT_EQ(g_gameState->getStars(), stars + 30) << "the challenge's amount";
        }
        const int before = g_gameState->getStars();
        world.frames(2);
        EXPECT_TRUE(share->isDone()) << c.name;
        EXPECT_EQ(g_gameState->getStars(), before + c.paid) << c.name;
    }
}

TEST_F(EventStorageTest, TheFilterAndDuplicateIdsAreRefusedOnLoad)
{
    const std::string file = R"(<?xml version="1.0" encoding="utf-8"?><main>
        <event id="3" event_type="0" unique_name="tellafriend" is_done="1" is_old="0"/>
        <event id="3" event_type="3" unique_name="intruder" is_done="0" is_old="0"/>
        <event id="4" event_type="0" unique_name="rateme" is_done="0" is_old="0"/>
        <event id="5" event_type="0" unique_name="moreourgames" is_done="0" is_old="0"/>
        <event id="6" event_type="9" unique_name="strange" is_done="0" is_old="0"/>
        <event id="8" event_type="3" unique_name="two words" action="open shop"/>
        </main>)";
    ASSERT_TRUE(Engine::cXML(file.c_str(), file.size()).save(getEventStorageFileName()));
    world.restart();
    cRecorder recorder;
    world.store->addListener(&recorder);
    EXPECT_EQ(world.store->findById(3), find("tellafriend"));
    EXPECT_TRUE(find("tellafriend")->isDone()) << "the first holder of the id is untouched";
    EXPECT_EQ(find("intruder"), nullptr);
    EXPECT_EQ(find("rateme"), nullptr);
    EXPECT_EQ(find("moreourgames"), nullptr);
    EXPECT_EQ(find("strange"), nullptr);
    auto* message = dynamic_cast<cSimpleMessageEventInfo*>(world.store->findById(8));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getUniqueName(), "two");
    EXPECT_EQ(message->getAction(), "open");

    world.store->removeAll(true);
    EXPECT_TRUE(world.store->getEvents().empty());
    EXPECT_EQ(fileElements()->countChildren("event"), 0u);
}

// Hand-edited files: an event without an id comes before the done offer
// holding id 1, and a refused second holder of id 1 bears the name of a
// default offer. The offer keeps its id and its done state, the id-less event
// takes a free id, the default offer is added, and a second start finds the
// very same store.
TEST_F(EventStorageTest, EventsWithoutOrUnderATakenIdTakeNothingFromOthers)
{
    const std::string file = R"(<?xml version="1.0" encoding="utf-8"?><main>
        <event event_type="3" unique_name="no_id"/>
        <event id="1" event_type="0" unique_name="tellafriend" is_done="1" is_old="0"/>
        <event id="1" event_type="0" unique_name="subscribe" is_done="1" is_old="0"/>
        <event id="2" event_type="1" unique_name="MoneyCant2" is_done="0" is_old="0"/>
        </main>)";
    ASSERT_TRUE(Engine::cXML(file.c_str(), file.size()).save(getEventStorageFileName()));
    world.restart();
    ASSERT_NE(find("tellafriend"), nullptr);
    EXPECT_EQ(world.store->findById(1), find("tellafriend"));
    EXPECT_TRUE(find("tellafriend")->isDone()) << "the collected offer stays collected";
    EXPECT_EQ(world.store->findById(2), find("MoneyCant2"));
    ASSERT_NE(find("no_id"), nullptr);
    EXPECT_EQ(find("no_id")->getId(), 3u);
    ASSERT_NE(find("subscribe"), nullptr) << "the default offer";
    EXPECT_FALSE(find("subscribe")->isDone());

    const std::string first = world.storeFile();
    world.restart();
    EXPECT_EQ(world.storeFile(), first);
}

TEST_F(EventStorageTest, NothingChangedWritesNothing)
{
    world.frames(1);
    const std::string path = world.storePath();
    std::remove(path.c_str());
    world.frames(3);
    EXPECT_EQ(world.storeFile(), "<none>");
    // Refused changes only: a second event under a taken id, and the removal
    // of an event the store never held.
    auto* intruder = new cSimpleMessageEventInfo("intruder");
    intruder->setId(find("subscribe")->getId());
    world.store->postChange(intruder, kEventAdded);
    auto* stranger = new cSimpleMessageEventInfo("stranger");
    stranger->setId(9999);
    world.store->postChange(stranger, kEventRemoved);
    world.frames(1);
    EXPECT_EQ(world.storeFile(), "<none>");
    EXPECT_EQ(find("intruder"), nullptr);
    find("subscribe")->complete(false);
    world.frames(1);
    EXPECT_NE(world.storeFile(), "<none>");
}

TEST_F(EventStorageTest, AnOfferComesBackWhenItsCoolDownHasRunOut)
{
    cRecorder recorder;
    world.store->addListener(&recorder);
    recorder.seen.clear();
    auto* offer = dynamic_cast<cFreeMoneyEventInfo*>(find("tellafriend"));
    ASSERT_NE(offer, nullptr);
    const int stars = g_gameState->getStars();
    offer->complete(true);
    EXPECT_EQ(g_gameState->getStars(), stars + 5);
    offer->complete(true);
    EXPECT_EQ(g_gameState->getStars(), stars + 5) << "paid once";
    world.frames(1);

    // The done offer and its clock survive a restart.
    world.clock.advanceMs(3600 * 1000);
    world.restart();
    offer = dynamic_cast<cFreeMoneyEventInfo*>(find("tellafriend"));
    ASSERT_TRUE(offer->isDone());
    world.store->addListener(&recorder);
    recorder.seen.clear();
    world.clock.advanceMs(int64_t(23) * 3600 * 1000 - 2000);
    world.frames(2);
    EXPECT_TRUE(offer->isDone());
    world.clock.advanceMs(3000);
    world.frames(2);
    EXPECT_FALSE(offer->isDone());
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"tellafriend:0"}));
    world.store->removeListener(&recorder);

    // An offer without a cool-down stays done.
    find("subscribe")->complete(true);
    world.clock.advanceMs(int64_t(1000) * 3600 * 1000);
    world.frames(2);
    EXPECT_TRUE(find("subscribe")->isDone());
}

// A child process grows the store by 50 messages and saves it, and stops
// itself with SIGKILL at one step of that save (the temporary file made, a
// write, its flush, its rename, the folder's flush), every step in turn; the
// file on disk is always one whole store: the old one before the rename, the
// new one after it.
TEST_F(EventStorageTest, ASaveKilledHalfWayKeepsTheOldStoreWhole)
{
    for (int i = 0; i < 400; ++i)
        world.store->postChange(new cSimpleMessageEventInfo("message" + std::to_string(i)),
                                kEventAdded);
    world.frames(1);
    const auto grow = [&](const std::string& name) {
        for (int i = 0; i < 50; ++i)
            world.store->postChange(new cSimpleMessageEventInfo(name), kEventAdded);
        world.store->applyChanges(true);
    };
    // The steps of one save, counted here.
    int steps = 0;
    zdtest::listenToSaveSteps([&](zdtest::tSaveStep, const std::string&) { ++steps; });
    grow("counted");
    zdtest::listenToSaveSteps(nullptr);
    ASSERT_GT(steps, 0);
    const size_t whole = world.store->getEvents().size();

    int keptTheOld = 0, keptTheNew = 0;
    for (int killAt = 0; killAt < steps; ++killAt) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            zdtest::killAtSaveStep(killAt);
            grow("grown");
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "step " << killAt << ": the save ended before its kill: " << status;
        const std::string text = world.storeFile();
        Engine::cXML file;
        std::string error;
        EXPECT_TRUE(file.parse(text.c_str(), text.size(), error)) << error;
        const size_t events = file.countChildren("event");
        EXPECT_TRUE(events == whole || events == whole + 50)
            << "step " << killAt << ": " << events << " events, " << whole << " before";
        keptTheOld += events == whole;
        keptTheNew += events == whole + 50;
    }
    // Both sides of the moment the new file replaces the old one.
    EXPECT_GT(keptTheOld, 0);
    EXPECT_GT(keptTheNew, 0);
}

// A save whose writes fail half-way (the file size limit of a child process)
// reports the failure and leaves the previous file exactly as it was.
TEST_F(EventStorageTest, ASaveWhoseWritesFailKeepsThePreviousFile)
{
    for (int i = 0; i < 200; ++i)
        world.store->postChange(new cSimpleMessageEventInfo("message" + std::to_string(i)),
                                kEventAdded);
    world.frames(1);
    const std::string before = world.storeFile();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() / 2, before.size() / 2};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The change lies at the start of the file, inside what could be written.
        find("tellafriend")->complete(false);
        world.store->applyChanges(false);
        _exit(world.store->save() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported";
    EXPECT_EQ(world.storeFile(), before);
}

} // namespace

// The store keeps an offer's finish in whole seconds since 1970: a finish read
// back from the file is written back unchanged, whatever the clock's
// milliseconds at the load, so every start leaves the cool-down where it was.
// A finish of an older version (seconds of the clock's low 32 bits) is
// written back in the new form, naming the same moment.
TEST_F(EventStorageTest, AnOffersFinishTimeIsWrittenBackAsItWasRead)
{
    const auto roundTrip = [](const std::string& finish) {
        const std::string text = "<event event_type='0' id='1' is_done='1' is_old='0' "
                                 "unique_name='tellafriend' finish_time='" +
                                 finish + "'/>";
        const Engine::cXML read(text.c_str(), text.size());
        const cFreeMoneyEventInfo offer(read);
        Engine::cXML written;
        offer.save(written);
        return std::make_pair(written.getAttributes()["finish_time"],
                              offer.getCountDown().getTimeLeft());
    };
    // Steps that leave the clock at different milliseconds of a second.
    for (const int64_t stepMs : {1149, 2669, 383, 5719, 567}) {
        world.clock.advanceMs(stepMs);
        const int64_t clockMs = Engine::getTimeMs();
        const int64_t nowSeconds = Engine::getTimeMs() / 1000;
        for (const int64_t ahead : {-274400, 0, 1000, 86400, 30 * 86400}) {
            const std::string finish = std::to_string(nowSeconds + ahead);
            EXPECT_EQ(roundTrip(finish).first, toWString(finish))
                << "finish " << finish << " at clock " << clockMs << " ms";
        }
        for (const char* older : {"1000", "86400"}) {
            const auto [written, left] = roundTrip(older);
            ASSERT_NE(written, toWString(std::string(older)));
            EXPECT_NEAR(roundTrip(wideToUtf8(written)).second, left, 1.0f)
                << "older finish " << older << " at clock " << clockMs << " ms";
        }
    }
}
