// The engine's signal: connection order, refusal of equal slots, disconnect,
// and emission over a copy of the slots, so that slots may connect, disconnect
// (themselves or others) or even delete the signal while it runs.
#include "Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Engine::cSignal;

namespace
{

struct sListener {
    std::string name;
    std::vector<std::string>* calls = nullptr;
    std::vector<int> values;

    void first(int value)
    {
        values.push_back(value);
        calls->push_back(name + ".first");
    }
    void second(int value)
    {
        values.push_back(value);
        calls->push_back(name + ".second");
    }
};

TEST(Signal, CallsSlotsInConnectionOrderAndRefusesEqualOnes)
{
    std::vector<std::string> calls;
    sListener a{"a", &calls}, b{"b", &calls};
    cSignal<int> signal;
    EXPECT_TRUE(signal.connect(&b, &sListener::first));
    EXPECT_TRUE(signal.connect(&a, &sListener::second));
    EXPECT_TRUE(signal.connect(&a, &sListener::first));
    // Same owner and function: already there.
    EXPECT_FALSE(signal.connect(&b, &sListener::first));
    EXPECT_EQ(3u, signal.size());

    signal.emit(7);
    EXPECT_EQ((std::vector<std::string>{"b.first", "a.second", "a.first"}), calls);
    EXPECT_EQ((std::vector<int>{7, 7}), a.values);
    EXPECT_EQ(std::vector<int>{7}, b.values);
}

TEST(Signal, DisconnectRemovesOnlyTheEqualSlot)
{
    std::vector<std::string> calls;
    sListener a{"a", &calls};
    cSignal<int> signal;
    signal.connect(&a, &sListener::first);
    signal.connect(&a, &sListener::second);
    EXPECT_TRUE(signal.disconnect(&a, &sListener::first));
    EXPECT_FALSE(signal.disconnect(&a, &sListener::first));
    EXPECT_TRUE(signal.isConnected(&a, &sListener::second));
    EXPECT_FALSE(signal.isConnected(&a, &sListener::first));
    signal.emit(1);
    EXPECT_EQ(std::vector<std::string>{"a.second"}, calls);
    // Connecting again after a disconnect puts the slot at the end.
    signal.connect(&a, &sListener::first);
    calls.clear();
    signal.emit(2);
    EXPECT_EQ((std::vector<std::string>{"a.second", "a.first"}), calls);
}

// A listener that changes the signal it listens on while being called.
struct sMeddler {
    cSignal<int>* signal = nullptr;
    std::vector<std::string>* calls = nullptr;
    std::string name;
    std::function<void(sMeddler&)> action;

    void onEmit(int)
    {
        calls->push_back(name);
        if (action)
            action(*this);
    }
};

TEST(Signal, EmissionRunsOverTheSlotsConnectedBeforeItStarted)
{
    std::vector<std::string> calls;
    auto signal = std::make_unique<cSignal<int>>();
    sMeddler late{signal.get(), &calls, "late", {}};
    sMeddler victim{signal.get(), &calls, "victim", {}};
    sMeddler self{signal.get(), &calls, "self", {}};
    sMeddler adder{signal.get(), &calls, "adder", {}};
    adder.action = [&late](sMeddler& me) { me.signal->connect(&late, &sMeddler::onEmit); };
    self.action = [&victim](sMeddler& me) {
        me.signal->disconnect(&me, &sMeddler::onEmit);
        me.signal->disconnect(&victim, &sMeddler::onEmit);
    };
    signal->connect(&adder, &sMeddler::onEmit);
    signal->connect(&self, &sMeddler::onEmit);
    signal->connect(&victim, &sMeddler::onEmit);

    // The slot connected during the call waits for the next emission; the one
    // disconnected by an earlier slot is not called any more.
    signal->emit(0);
    EXPECT_EQ((std::vector<std::string>{"adder", "self"}), calls);
    calls.clear();
    signal->emit(0);
    EXPECT_EQ((std::vector<std::string>{"adder", "late"}), calls);
}

TEST(Signal, ASlotMayDeleteTheSignalWhileItRuns)
{
    std::vector<std::string> calls;
    auto* signal = new cSignal<int>();
    sMeddler killer{signal, &calls, "killer", {}};
    sMeddler after{signal, &calls, "after", {}};
    killer.action = [](sMeddler& me) { delete me.signal; };
    signal->connect(&killer, &sMeddler::onEmit);
    signal->connect(&after, &sMeddler::onEmit);
    signal->emit(0);
    // The signal is gone: the slots after the one that deleted it stay silent.
    EXPECT_EQ(std::vector<std::string>{"killer"}, calls);
}

} // namespace
