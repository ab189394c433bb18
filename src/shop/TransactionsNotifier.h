// The purchase-transactions notifier: tells the observers of a purchase how it
// ended and shows its progress over the screen. Nothing creates one on this
// platform (there is no store to buy from), so the program-wide pointer stays
// null and every caller tests it; this is the shape the frame relies on.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

class iTransactionObserver
{
  public:
    virtual ~iTransactionObserver() = default;
    // A purchase of that key (as the catalogue resolved it) completed.
    virtual void onTransaction(const std::string& /*purchaseKey*/) {}
};

class cTransactionsNotifier
{
  public:
    virtual ~cTransactionsNotifier() = default;

    virtual void update(float /*dt*/) {}
    // True while a purchase is under way: the screens below get no update.
    virtual bool isBusy() const { return false; }
    virtual void draw() {}

    // Appends the observer unless it is null or queued already.
    void addObserver(iTransactionObserver* observer)
    {
        if (observer != nullptr &&
            std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            m_observers.push_back(observer);
    }
    // Removes every occurrence.
    void removeObserver(iTransactionObserver* observer)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                          m_observers.end());
    }
    const std::vector<iTransactionObserver*>& observers() const { return m_observers; }

    // Tells every observer of a completed purchase, in the order they came.
    // An observer removed by another one's handler is not called any more.
    void notifyTransaction(const std::string& purchaseKey)
    {
        const std::vector<iTransactionObserver*> snapshot = m_observers;
        for (iTransactionObserver* observer : snapshot) {
            if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
                observer->onTransaction(purchaseKey);
        }
    }

  private:
    std::vector<iTransactionObserver*> m_observers;
};

// Null on this platform.
extern cTransactionsNotifier* g_transactionsNotifier;

// Both do nothing while there is no notifier.
inline void addTransactionObserver(iTransactionObserver* observer)
{
    if (g_transactionsNotifier != nullptr)
        g_transactionsNotifier->addObserver(observer);
}
inline void removeTransactionObserver(iTransactionObserver* observer)
{
    if (g_transactionsNotifier != nullptr)
        g_transactionsNotifier->removeObserver(observer);
}
