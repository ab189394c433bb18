// The four currencies of the player state. In memory each is kept xor-ed with
// a mask drawn when the object is built, so a memory scanner looking for the
// shown amount finds nothing; the profile holds the plain values. Every sum is
// held to the int range, so a large reward never wraps an amount negative.
#include "system/GameState.h"

#include "Platform.h"
#include "events/AchievementRules.h"

#include <climits>

namespace
{

enum eCurrency : int { kStars = 0, kCoins = 1, kAsks = 2, kGameMoney = 3 };

} // namespace

int addClampedToInt(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

int cGameState::readMasked(int slot) const
{
    const auto index = static_cast<size_t>(slot);
    return static_cast<int>(m_maskedCurrencies[index] ^ m_currencyMasks[index]);
}

void cGameState::writeMasked(int slot, int value)
{
    const auto index = static_cast<size_t>(slot);
    m_maskedCurrencies[index] = static_cast<uint32_t>(value) ^ m_currencyMasks[index];
}

int cGameState::getStars() const
{
    return readMasked(kStars);
}

int cGameState::getCoins() const
{
    return readMasked(kCoins);
}

int cGameState::getAsks() const
{
    return readMasked(kAsks);
}

int cGameState::getGameMoney() const
{
    return readMasked(kGameMoney);
}

bool cGameState::setStars(int v)
{
    writeMasked(kStars, v > 0 ? v : 0);
    return v >= 0;
}

bool cGameState::setCoins(int v)
{
    writeMasked(kCoins, v > 0 ? v : 0);
    return v >= 0;
}

bool cGameState::setGameMoney(int v)
{
    writeMasked(kGameMoney, v > 0 ? v : 0);
    checkMoneyAchievements(getGameMoney());
    return v >= 0;
}

void cGameState::setAsks(int v)
{
    writeMasked(kAsks, v > 0 ? v : 0);
}

bool cGameState::addCoins(const int& n)
{
    return setCoins(addClampedToInt(getCoins(), n));
}

bool addStars(int n)
{
    if (g_gameState == nullptr)
        return false;
    g_gameState->setStars(addClampedToInt(g_gameState->getStars(), n));
    Engine::debugPrint("(II) Stars added: %d", n);
    g_gameState->SaveGame();
    return true;
}

bool addCurrency(const int& type, const int& amount)
{
    if (g_gameState == nullptr)
        return false;
    if (type == 1) {
        const int sum = addClampedToInt(g_gameState->getStars(), amount);
        g_gameState->setStars(sum);
        return sum >= 0;
    }
    if (type == 2) {
        const int sum = addClampedToInt(g_gameState->getCoins(), amount);
        g_gameState->setCoins(sum);
        return sum >= 0;
    }
    return false;
}
