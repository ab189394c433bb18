// The feature table and the store without a shop: what a request logs, what
// it stores and what it answers, with and without a callback.
#include "InAppPurchase.h"

#include "Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Collects the debug lines while it lives.
class cStoreLog
{
  public:
    // The log is the trace listener for its lifetime and removes the listener on destruction;
    // copying is deleted so a copy could not remove the listener while the original still expects
    // lines.
    cStoreLog() { Engine::traceSetListener(&cStoreLog::hear, this); }
    ~cStoreLog() { Engine::traceSetListener(nullptr, nullptr); }
    cStoreLog(const cStoreLog&) = delete;
    cStoreLog& operator=(const cStoreLog&) = delete;

    bool has(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

  private:
    // Keeps only lines of kind debug and copies their text, since a string_view does not own what
    // it points to.
    static void hear(void* context, uint64_t, std::string_view kind, std::string_view text)
    {
        if (kind == "debug")
            static_cast<cStoreLog*>(context)->m_lines.emplace_back(text);
    }
    std::vector<std::string> m_lines;
};

// Answers each status with a set answer and counts the calls.
class cRecordingCallback : public Engine::iInAppPurchaseCallback
{
  public:
    // What every callback method returns; for the statuses that reach the callback,
    // setStatusFeature returns this answer as its own result.
    bool answer = true;
    std::vector<std::string> calls;

    bool onBought(const std::string& key) override { return record("bought " + key); }
    bool onStatus2(const std::string& key) override { return record("2 " + key); }
    bool onStatus4(const std::string& key) override { return record("4 " + key); }
    bool onStatus3(const std::string& key) override { return record("3 " + key); }
    bool onStatus5(const std::string& key) override { return record("5 " + key); }

  private:
    bool record(const std::string& call)
    {
        calls.push_back(call);
        return answer;
    }
};

// Filled by recordTransaction, the plain function given to setTransactionFinished; it lives at
// namespace scope, so the test that uses it clears it first.
std::vector<int> s_finishedTransactions;
void recordTransaction(int transaction)
{
    s_finishedTransactions.push_back(transaction);
}

} // namespace

TEST(InAppPurchase, TheDummyStoreRefusesAKeyNeverAddedAndLogsIt)
{
    cStoreLog log;
    Engine::cDummyInAppPurchase store;
    // Both buy forms fail for a key never added, while the store still reports itself available.
    EXPECT_FALSE(store.buyFeature("coins_small"));
    EXPECT_FALSE(store.buyFeatureWithMultiplier("coins_small", 3));
    EXPECT_TRUE(log.has("(cDummyInAppPurchase::buyFeature)"));
    EXPECT_TRUE(log.has("[InAppPurchase] Not set status feature coins_small, because not exist"));
    EXPECT_EQ(store.getFeature("coins_small"), nullptr);
    EXPECT_TRUE(store.isAvailable());
}

TEST(InAppPurchase, BuyingWithoutCallbackStoresTheStatusButNotTheValue)
{
    cStoreLog log;
    Engine::cDummyInAppPurchase store;
    store.addFeature("stars_small");
    EXPECT_TRUE(store.buyFeature("stars_small"));
    const Engine::sInAppFeature* feature = store.getFeature("stars_small");
    ASSERT_NE(feature, nullptr);
    // Without a callback the status is set to 1, the value stays 0 and the price keeps its default
    // text.
    EXPECT_EQ(feature->status, 1);
    EXPECT_EQ(feature->value, 0);
    EXPECT_EQ(feature->priceText, u"unknow");
    EXPECT_TRUE(log.has("[InAppPurchase] setStatusFeature, ERROR: m_callback == NULL"));
}

TEST(InAppPurchase, AddingTwiceKeepsTheFirstRecordAndModifyNeedsAKnownKey)
{
    cStoreLog log;
    Engine::cDummyInAppPurchase store;
    store.addFeature("k");
    // modifyFeature copies the texts and status of changed but not its value, and the second
    // addFeature leaves this record as it is.
    Engine::sInAppFeature changed;
    changed.firstText = "first";
    changed.priceText = u"$1";
    changed.status = 3;
    changed.value = 9;
    EXPECT_TRUE(store.modifyFeature("k", changed));
    store.addFeature("k");
    EXPECT_TRUE(log.has("[InAppPurchase] Not added feature k, because there"));
    const Engine::sInAppFeature* feature = store.getFeature("k");
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->firstText, "first");
    EXPECT_EQ(feature->priceText, u"$1");
    EXPECT_EQ(feature->status, 3);
    EXPECT_EQ(feature->value, 0) << "the value is not copied";
    EXPECT_FALSE(store.modifyFeature("other", changed));
    EXPECT_TRUE(log.has("[InAppPurchase] Not modified feature other, because not exist"));
}

TEST(InAppPurchase, SetStatusFeatureDispatchesEachStatusToTheCallback)
{
    struct sCase {
        int status;
        bool answer;
        bool expected;
        const char* call;
    };
    // Status 0 succeeds without a call, 1 to 5 each call their own method and return its answer,
    // and 6 fails without a call; the status is stored in every case, but only status 1 stores the
    // value 7.
    const sCase cases[] = {
        {0, false, true, nullptr}, {1, true, true, "bought k"}, {1, false, false, "bought k"},
        {2, true, true, "2 k"},    {3, false, false, "3 k"},    {4, true, true, "4 k"},
        {5, false, false, "5 k"},  {6, true, false, nullptr},
    };
    for (const sCase& c : cases) {
        Engine::cDummyInAppPurchase store;
        cRecordingCallback callback;
        callback.answer = c.answer;
        store.setCallback(&callback);
        store.addFeature("k");
        // The transaction number -1 is below zero, so no finished transaction is reported here.
        EXPECT_EQ(store.setStatusFeature("k", c.status, 7, -1), c.expected) << c.status;
        EXPECT_EQ(store.getFeature("k")->status, c.status);
        EXPECT_EQ(store.getFeature("k")->value, c.status == 1 ? 7 : 0) << c.status;
        if (c.call != nullptr)
            EXPECT_EQ(callback.calls, std::vector<std::string>{c.call}) << c.status;
        else
            EXPECT_TRUE(callback.calls.empty()) << c.status;
    }
}

TEST(InAppPurchase, OnlyATransactionNumberOfZeroOrMoreIsReportedFinished)
{
    Engine::cDummyInAppPurchase store;
    cRecordingCallback callback;
    store.setCallback(&callback);
    store.setTransactionFinished(&recordTransaction);
    store.addFeature("k");
    s_finishedTransactions.clear();
    // A transaction of -1 reports nothing and 0 is reported; 4 is not, because the callback
    // refuses that purchase.
    EXPECT_TRUE(store.setStatusFeature("k", 1, 1, -1));
    EXPECT_TRUE(s_finishedTransactions.empty());
    EXPECT_TRUE(store.setStatusFeature("k", 1, 1, 0));
    EXPECT_EQ(s_finishedTransactions, std::vector<int>{0});
    // A refused purchase finishes nothing.
    callback.answer = false;
    EXPECT_FALSE(store.setStatusFeature("k", 1, 1, 4));
    EXPECT_EQ(s_finishedTransactions, std::vector<int>{0});
}

TEST(InAppPurchase, ASecondCreationReplacesTheFirstStore)
{
    cStoreLog log;
    // createInAppPurchase sets the global g_inAppPurchase; calling it again destroys the first
    // store, as the logged destructor line shows, and the new store lacks the added key.
    Engine::createInAppPurchase();
    Engine::cInAppPurchase* first = Engine::g_inAppPurchase;
    ASSERT_NE(first, nullptr);
    first->addFeature("k");
    Engine::createInAppPurchase();
    ASSERT_NE(Engine::g_inAppPurchase, nullptr);
    EXPECT_EQ(Engine::g_inAppPurchase->getFeature("k"), nullptr);
    EXPECT_TRUE(log.has("(cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type "
                        "'cDummyInAppPurchase' was removed."));
    // deleteInAppPurchase destroys the store and resets the global to null.
    Engine::deleteInAppPurchase();
    EXPECT_EQ(Engine::g_inAppPurchase, nullptr);
}
