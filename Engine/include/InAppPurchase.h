// The engine's side of a platform store that sells features (products) by
// string key: a table of the features with their texts and purchase status,
// and a callback object told of every status change. This platform has no
// store: the engine creates cDummyInAppPurchase, which only logs requests and
// completes a purchase of a known feature at once.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Engine
{

struct sInAppFeature {
    // 0 when added; 1 bought; 2 to 5 further statuses handed to the callback.
    int status = 0;
    std::string firstText;
    std::string secondText;
    double number = 0.0;
    std::u16string priceText = u"unknow";
    // Set together with status 1.
    int value = 0;
};

class iInAppPurchaseCallback
{
  public:
    virtual ~iInAppPurchaseCallback() = default;
    virtual bool onBought(const std::string& key) = 0;
    virtual bool onStatus2(const std::string& key) = 0;
    virtual bool onStatus4(const std::string& key) = 0;
    virtual bool onStatus3(const std::string& key) = 0;
    virtual bool onStatus5(const std::string& key) = 0;
};

class cInAppPurchase
{
  public:
    using tTransactionFinished = void (*)(int transaction);

    cInAppPurchase() = default;
    cInAppPurchase(const cInAppPurchase&) = delete;
    cInAppPurchase& operator=(const cInAppPurchase&) = delete;
    virtual ~cInAppPurchase();

    virtual void requestProductData() = 0;
    virtual void restoreTransactions() = 0;
    // Once per frame, from the engine's run loop.
    virtual void update() {}
    virtual bool buyFeature(const std::string& key) = 0;
    virtual bool buyFeatureWithMultiplier(const std::string& key, int multiplier) = 0;
    virtual bool isAvailable() { return m_available; }
    // A new feature with the values of sInAppFeature; a known key keeps its record.
    virtual void addFeature(const std::string& key);
    // Null for a key never added.
    virtual sInAppFeature* getFeature(const std::string& key);
    virtual bool setStatusFeature(const std::string& key, int status, int value, int transaction);
    // Copies the texts, number, status and price (not the value); false for an
    // unknown key.
    virtual bool modifyFeature(const std::string& key, const sInAppFeature& feature);

    // What a platform store would set; nothing here does.
    void setCallback(iInAppPurchaseCallback* callback) { m_callback = callback; }
    void setTransactionFinished(tTransactionFinished finished) { m_transactionFinished = finished; }

  protected:
    std::map<std::string, std::unique_ptr<sInAppFeature>> m_features;
    iInAppPurchaseCallback* m_callback = nullptr;
    tTransactionFinished m_transactionFinished = nullptr;
    bool m_available = false;
    std::shared_ptr<void> m_platformObject;
};

// The store without a shop behind it.
class cDummyInAppPurchase : public cInAppPurchase
{
  public:
    cDummyInAppPurchase();
    ~cDummyInAppPurchase() override;

    void requestProductData() override;
    void restoreTransactions() override;
    // A known feature is bought at once (true); a key never added is a
    // failure (false), never a free purchase.
    bool buyFeature(const std::string& key) override;
    bool buyFeatureWithMultiplier(const std::string& key, int multiplier) override;
    bool isAvailable() override;
};

// The engine's store; a plain global, not a singleton: a second creation
// replaces the first.
extern cInAppPurchase* g_inAppPurchase;

// What the engine does with the store: a new dummy store replacing any held
// one, and its deletion.
void createInAppPurchase();
void deleteInAppPurchase();

} // namespace Engine
