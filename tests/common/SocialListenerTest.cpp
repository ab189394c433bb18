// Typed broadcast events: listeners hear an event in the order they were
// constructed, whatever their addresses, and a listener destroyed (or a new
// one made in its place) by another listener's handler during a send is not
// called by that send.
#include "common/SocialListener.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

struct cPing : Social::cEventTemplate<cPing> {
    int number = 0;
};

std::vector<std::string>& heard()
{
    static std::vector<std::string> lines;
    return lines;
}

struct cPingListener : Social::iSocialListener<cPing> {
    explicit cPingListener(std::string name) : m_name(std::move(name)) {}
    void onEvent(const cPing& event) override
    {
        heard().push_back(m_name + " " + std::to_string(event.number));
        if (m_act)
            m_act();
    }
    std::string m_name;
    std::function<void()> m_act;
};

void send(int number)
{
    cPing ping;
    ping.number = number;
    ping.send();
}

class SocialListenerTest : public ::testing::Test
{
  protected:
    SocialListenerTest() { heard().clear(); }
    ~SocialListenerTest() override
    {
        for (auto& slot : slots)
            slot.reset();
    }
    // Three places in ascending address order.
    std::array<std::optional<cPingListener>, 3> slots;
};

TEST_F(SocialListenerTest, ListenersHearInTheOrderTheyWereMadeNotByAddress)
{
    slots[2].emplace("high");
    slots[0].emplace("low");
    slots[1].emplace("middle");
    send(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"high 1", "low 1", "middle 1"}));

    heard().clear();
    slots[2].reset();
    slots[2].emplace("high again");
    send(2);
    EXPECT_EQ(heard(), (std::vector<std::string>{"low 2", "middle 2", "high again 2"}));
    EXPECT_EQ(cPingListener::listeners().size(), 3u);
}

TEST_F(SocialListenerTest, AListenerDestroyedOrReplacedDuringASendIsNotCalledByIt)
{
    slots[2].emplace("first");
    slots[1].emplace("second");
    slots[0].emplace("third");
    // The first destroys the second and makes a new listener in its place, at
    // the same address: neither the old nor the new one hears this send.
    bool replaced = false;
    slots[2]->m_act = [this, &replaced] {
        if (replaced)
            return;
        replaced = true;
        slots[1].reset();
        slots[1].emplace("newcomer");
    };
    send(1);
    EXPECT_EQ(heard(), (std::vector<std::string>{"first 1", "third 1"}));

    heard().clear();
    // The third destroys the first, which has been called already.
    slots[0]->m_act = [this] { slots[2].reset(); };
    send(2);
    EXPECT_EQ(heard(), (std::vector<std::string>{"first 2", "third 2", "newcomer 2"}));
    heard().clear();
    slots[0]->m_act = nullptr;
    send(3);
    EXPECT_EQ(heard(), (std::vector<std::string>{"third 3", "newcomer 3"}));
}

} // namespace
