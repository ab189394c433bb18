// The commanders storage (see CommandersStorage.h).
#include "game/commanders/CommandersStorage.h"

#include "Platform.h"
#include "ReportSystem.h"
#include "TextConversions.h"
#include "events/AchievementRules.h"
#include "interfaces/IResourceManager.h"
#include "system/GameState.h"
#include "system/GameStateKeys.h"
#include "xml/XML.h"

#include <algorithm>

namespace Commanders
{

namespace
{

// "commanders_count" and "commander_%d".
constexpr int kCountKey = 27;
// Key numbers only; how they turn into profile key names is up to getStateKey and
// formatStateKeyInt.
constexpr int kCommanderKey = 28;

// Answers null when there is no resource manager or the file does not open; a caller must release
// any document it gets.
Engine::cXML* openDocument(const char* path)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    return resources != nullptr ? resources->getXML(path) : nullptr;
}

} // namespace

// read accepts a null for either document, so a missing file leaves only its part empty; each
// document that opened is released right after reading.
cCommandersStorage::cCommandersStorage()
{
    Engine::cXML* skills = openDocument(kSkillTablePath);
    Engine::cXML* bots = openDocument(kBotsPath);
    read(skills, bots);
    if (skills != nullptr)
        Engine::releaseXml(skills);
    if (bots != nullptr)
        Engine::releaseXml(bots);
}

// The caller keeps both documents; nothing is released here.
cCommandersStorage::cCommandersStorage(const Engine::cXML* skills, const Engine::cXML* bots)
{
    read(skills, bots);
}

cCommandersStorage::~cCommandersStorage() = default;

// The experience list is appended to, not replaced. Each child of "bots" becomes one bot user,
// whose uid is the child's name, and one price, so m_botUsers and m_botPrices grow in step and
// index i of one matches index i of the other.
void cCommandersStorage::read(const Engine::cXML* skills, const Engine::cXML* bots)
{
    if (skills != nullptr)
        parseIntList(m_experienceTable, skills->getAttribute("experience"));
    const Engine::cXML* list = nullptr;
    // Without the bots, both bot lists stay empty: getNextBotPrice then answers -1 and getNextBot
    // an empty record. The experience table read above is kept.
    if (bots == nullptr || !bots->getChild("bots", list)) {
        Engine::debugPrint("can't find bots descriptions");
        return;
    }
    for (const auto& [name, bot] : list->children()) {
        sSocialUser user;
        user.kind = kSocialUserBot;
        user.uid = name;
        user.name = wideToUtf8(bot->getAttribute("name"));
        std::vector<int> price;
        parseIntList(price, bot->getAttribute("price"));
        m_botUsers.push_back(user);
        // Only the first number counts, and a negative one becomes 0: "150 300" gives 150, "-5"
        // gives 0, and an empty or blank price gives 0.
        m_botPrices.push_back(price.empty() ? 0 : std::max(price.front(), 0));
    }
}

void cCommandersStorage::loadCommanders()
{
    // Cleared first, so a missing game state leaves no commanders rather than the old ones.
    m_commanders.clear();
    if (g_gameState == nullptr)
        return;
    const int count = g_gameState->getInt(getStateKey(kCountKey), 0);
    if (count > kMaxCommanders)
        Engine::debugPrint("(WW) The profile lists %d commanders; the first %d are read.", count,
                           kMaxCommanders);
    // A negative count reads nothing; a count of 1500 is warned about above and reads indexes 0 to
    // 999.
    for (int i = 0; i < std::clamp(count, 0, kMaxCommanders); ++i) {
        const std::string text =
            g_gameState->getString(formatStateKeyInt(kCommanderKey, i).c_str(), std::string());
        // A skipped record is not kept, so the commanders after it move down one index and the
        // next save writes them under new keys.
        if (tCommanderPtr commander = makeCommanderFromText(text))
            m_commanders.push_back(commander);
        else
            Engine::debugPrint("(WW) Commander %d of the profile does not read; skipped.", i);
    }
}

// Writes the count, then each commander's text under its index. Keys past a smaller new count stay
// in the profile, but loadCommanders never reads past the count.
void cCommandersStorage::saveCommanders() const
{
    if (g_gameState == nullptr)
        return;
    g_gameState->setInt(getStateKey(kCountKey), static_cast<int>(m_commanders.size()));
    for (size_t i = 0; i < m_commanders.size(); ++i)
        g_gameState->setString(formatStateKeyInt(kCommanderKey, static_cast<int>(i)).c_str(),
                               m_commanders[i]->toText());
}

// Only the count is written to the profile here; the new commander's text reaches it at the next
// saveCommanders. The achievement check and the report both see the bot count with the new
// commander included.
void cCommandersStorage::addCommander(const sSocialUser& user)
{
    if (findCommander(user)) {
        Engine::debugPrint("user already commander");
        return;
    }
    m_commanders.push_back(std::make_shared<cCommander>(user));
    if (g_gameState != nullptr)
        g_gameState->setInt(getStateKey(kCountKey), static_cast<int>(m_commanders.size()));
    sCommanderAchievementCheck(countBots()).run();
    if (Engine::g_reportSystem != nullptr) {
        const std::string total = std::to_string(m_commanders.size());
        const std::string bots = std::to_string(countBots());
        Engine::g_reportSystem->logEventWithParams("commanders_total", "total", total.c_str(),
                                                   "bots", bots.c_str(), nullptr);
    }
}

tCommanderPtr cCommandersStorage::findCommander(const sSocialUser& user) const
{
    for (const tCommanderPtr& commander : m_commanders) {
        // A match needs both kind and uid, so a bot and a network user with the same uid are
        // different commanders.
        if (commander->getUser().kind == user.kind && commander->getUser().uid == user.uid)
            return commander;
    }
    return nullptr;
}

sSocialUser cCommandersStorage::getCommanderUser(const std::string& id) const
{
    // Only network users are looked up; the fallback record carries just the kind and the id.
    for (const tCommanderPtr& commander : m_commanders) {
        if (commander->getUser().kind == kSocialUserNetwork && commander->getUser().uid == id)
            return commander->getUser();
    }
    sSocialUser user;
    user.kind = kSocialUserNetwork;
    user.uid = id;
    return user;
}

tCommanderPtr cCommandersStorage::findFreeCommander(int specialization) const
{
    for (const tCommanderPtr& commander : m_commanders) {
        // Commanders are tried in the order they were added, so the earliest unplaced match wins.
        if (!commander->isPlaced() && (specialization == kNoSpecialization ||
                                       commander->getSpecialization() == specialization))
            return commander;
    }
    return nullptr;
}

// After this every commander counts as free again for findFreeCommander.
void cCommandersStorage::clearPlacedFlags()
{
    for (const tCommanderPtr& commander : m_commanders)
        commander->setPlaced(false);
}

int cCommandersStorage::countBots() const
{
    return static_cast<int>(
        std::count_if(m_commanders.begin(), m_commanders.end(), [](const tCommanderPtr& commander) {
            return commander->getUser().kind == kSocialUserBot;
        }));
}

// The number of bot commanders is the index into the file's prices. With 2 bots hired the price is
// m_botPrices[2]; with 3 prices and 3 hired it is -1.
int cCommandersStorage::getNextBotPrice() const
{
    const size_t hired = static_cast<size_t>(countBots());
    return hired < m_botPrices.size() ? m_botPrices[hired] : -1;
}

// Same index as getNextBotPrice, so the bot and its price always come from the same entry of the
// file.
sSocialUser cCommandersStorage::getNextBot() const
{
    const size_t hired = static_cast<size_t>(countBots());
    if (hired < m_botUsers.size())
        return m_botUsers[hired];
    Engine::debugPrint("no bots left");
    return sSocialUser();
}

// Every caller must handle the null it gets.
cCommandersStorage* getCommandersStorage()
{
    return nullptr;
}

} // namespace Commanders
