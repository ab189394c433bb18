/*
 * Reads the coin awards and the click delay from a document, then pays coins for a picture's
 * file-name hash at most once per cooldown. Every call of takeCoins that is not blocked starts a
 * cooldown for that hash, even one that pays 0. update counts every cooldown down and drops the
 * expired ones, so it must run each frame for any picture to pay again.
 */
#include "game/map/NeutralBuildings.h"

#include "Conversions.h"
#include "interfaces/IResourceManager.h"
#include "math/Random.h"
#include "xml/XML.h"

cNeutralBuildings::cNeutralBuildings()
{
    // Without a resource manager the defaults stay: a 5 second delay and no awards, so each click
    // pays 0 but still starts a cooldown.
    auto* resources = Engine::iResourceManager::instance();
    if (resources == nullptr)
        return;
    Engine::cXML* root = resources->getXML(kPath);
    read(root);
    Engine::releaseXml(root);
}

cNeutralBuildings::cNeutralBuildings(const Engine::cXML* root)
{
    read(root);
}

void cNeutralBuildings::read(const Engine::cXML* root)
{
    if (root == nullptr)
        return;
    Engine::cXML* awards = nullptr;
    if (root->getChild("awards", awards)) {
        Engine::cXML* award = nullptr;
        for (unsigned i = 0; awards->getChildAt(i, award); ++i) {
            sNeutralAward entry;
            fromWString(entry.coins, award->getAttribute("count_couins"));
            fromWString(entry.probability, award->getAttribute("probability"));
            m_awards.push_back(entry);
        }
    }
    Engine::cXML* click = nullptr;
    if (root->getChild("click", click))
        fromWString(m_delay, click->getAttribute("delay"));
}

int cNeutralBuildings::takeCoins(uint32_t hash)
{
    // A hash already cooling down pays 0 and keeps its running cooldown unchanged.
    if (m_cooldowns.count(hash) != 0)
        return 0;
    sCountDown& cooldown = m_cooldowns[hash];
    cooldown.init(m_delay);
    cooldown.restart();
    const int roll = Engine::randomInt(0, 101);
    // Awards add up rather than exclude each other: with {10 coins, 30} and {50 coins, 90}, a roll
    // of 40 pays 50 and a roll of 20 pays 60.
    int coins = 0;
    for (const sNeutralAward& award : m_awards)
        if (award.probability >= roll)
            coins += award.coins;
    return coins;
}

void cNeutralBuildings::update(float dt)
{
    for (auto it = m_cooldowns.begin(); it != m_cooldowns.end();) {
        it->second.update(dt);
        // An expired cooldown is erased, which makes isCoolingDown false and lets takeCoins pay
        // for that hash again.
        if (it->second.m_remaining <= 0.0f)
            it = m_cooldowns.erase(it);
        else
            ++it;
    }
}
