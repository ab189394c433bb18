// The feature table and the store without a shop (see InAppPurchase.h).
#include "InAppPurchase.h"

#include "Platform.h"

namespace Engine
{

// The one store in use; createInAppPurchase replaces it and deleteInAppPurchase empties it.
cInAppPurchase* g_inAppPurchase = nullptr;

cInAppPurchase::~cInAppPurchase()
{
    m_callback = nullptr;
    m_transactionFinished = nullptr;
    m_available = false;
    m_features.clear();
    m_platformObject.reset();
}

void cInAppPurchase::addFeature(const std::string& key)
{
    // A key already present keeps its existing feature untouched.
    if (m_features.count(key) != 0) {
        debugPrint("[InAppPurchase] Not added feature %s, because there", key.c_str());
        return;
    }
    // Features live on the heap, so a pointer from getFeature stays valid while other keys are
    // added, until the store is destroyed.
    m_features.emplace(key, std::make_unique<sInAppFeature>());
    debugPrint("[InAppPurchase] Add feature %s", key.c_str());
}

sInAppFeature* cInAppPurchase::getFeature(const std::string& key)
{
    const auto found = m_features.find(key);
    return found != m_features.end() ? found->second.get() : nullptr;
}

// Copies five of the feature's fields; value is left alone, since only setStatusFeature with
// status 1 sets it.
bool cInAppPurchase::modifyFeature(const std::string& key, const sInAppFeature& feature)
{
    sInAppFeature* stored = getFeature(key);
    if (stored == nullptr) {
        debugPrint("[InAppPurchase] Not modified feature %s, because not exist", key.c_str());
        return false;
    }
    stored->firstText = feature.firstText;
    stored->secondText = feature.secondText;
    stored->number = feature.number;
    stored->status = feature.status;
    stored->priceText = feature.priceText;
    return true;
}

bool cInAppPurchase::setStatusFeature(const std::string& key, int status, int value,
                                      int transaction)
{
    sInAppFeature* feature = getFeature(key);
    if (feature == nullptr) {
        debugPrint("[InAppPurchase] Not set status feature %s, because not exist", key.c_str());
        return false;
    }
    // The status is stored before the callback check, so it changes even when the call then
    // returns false for a missing callback or an unknown status.
    feature->status = status;
    if (m_callback == nullptr) {
        debugPrint("[InAppPurchase] setStatusFeature, ERROR: m_callback == NULL");
        return false;
    }
    switch (status) {
    case 0:
        return true;
    // Status 1 is a purchase. The transaction is finished only after onBought succeeds, and only
    // for a transaction number of 0 or more, so -1 means there is none to finish.
    case 1:
        feature->value = value;
        if (!m_callback->onBought(key))
            return false;
        if (transaction >= 0 && m_transactionFinished != nullptr)
            m_transactionFinished(transaction);
        return true;
    case 2:
        return m_callback->onStatus2(key);
    case 3:
        return m_callback->onStatus3(key);
    case 4:
        return m_callback->onStatus4(key);
    case 5:
        return m_callback->onStatus5(key);
    default:
        return false;
    }
}

cDummyInAppPurchase::cDummyInAppPurchase()
{
    debugPrint("(cDummyInAppPurchase::cDummyInAppPurchase) Instance of type "
               "'cDummyInAppPurchase' was created.");
}

cDummyInAppPurchase::~cDummyInAppPurchase()
{
    debugPrint("(cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type "
               "'cDummyInAppPurchase' was removed.");
}

void cDummyInAppPurchase::requestProductData()
{
    debugPrint("(cDummyInAppPurchase::requestProductData)");
}

void cDummyInAppPurchase::restoreTransactions()
{
    debugPrint("(cDummyInAppPurchase::restoreTransactions)");
}

bool cDummyInAppPurchase::buyFeature(const std::string& key)
{
    debugPrint("(cDummyInAppPurchase::buyFeature)");
    // A key never added is reported as what it is: nothing was bought.
    const bool known = getFeature(key) != nullptr;
    // Every purchase succeeds at once with value 1 and transaction -1, so no transaction callback
    // runs; for an unknown key setStatusFeature just returns false.
    setStatusFeature(key, 1, 1, -1);
    return known;
}

bool cDummyInAppPurchase::buyFeatureWithMultiplier(const std::string& key, int /*multiplier*/)
{
    debugPrint("(cDummyInAppPurchase::buyFeatureWithMultiplier)");
    const bool known = getFeature(key) != nullptr;
    setStatusFeature(key, 1, 1, -1);
    return known;
}

bool cDummyInAppPurchase::isAvailable()
{
    debugPrint("(cDummyInAppPurchase::isAvailable)");
    return true;
}

void createInAppPurchase()
{
    // The new store is built before the old one is deleted, so a throwing constructor leaves the
    // old store in place.
    cInAppPurchase* store = new cDummyInAppPurchase();
    delete g_inAppPurchase;
    g_inAppPurchase = store;
}

void deleteInAppPurchase()
{
    delete g_inAppPurchase;
    // Reset to null so that a second call deletes nothing.
    g_inAppPurchase = nullptr;
}

} // namespace Engine
