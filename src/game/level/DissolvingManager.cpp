// The pool of fading ground marks.
#include "game/level/DissolvingManager.h"

#include "Conversions.h"
#include "Platform.h"
#include "common/gfxSprite.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

#include <algorithm>

namespace
{

constexpr const char* descriptionFile = "game/dissolvings.xml";
constexpr unsigned defaultMaxCount = 10;

} // namespace

cDissolvingManager::cDissolvingManager()
{
    Engine::iResourceManager* resources = Engine::iResourceManager::instance();
    m_ownedDescription = resources != nullptr ? resources->getXML(descriptionFile) : nullptr;
    m_description = m_ownedDescription;
    readDescription();
}

cDissolvingManager::cDissolvingManager(const Engine::cXML* description) : m_description(description)
{
    readDescription();
}

cDissolvingManager::~cDissolvingManager()
{
    m_active.clear();
    m_kinds.clear();
    if (m_ownedDescription != nullptr)
        Engine::releaseXml(m_ownedDescription);
}

void cDissolvingManager::readDescription()
{
    if (m_description == nullptr) {
        Engine::debugPrint("%s not found", descriptionFile);
        return;
    }
    // An absent or unreadable count keeps the default.
    const std::u16string& text = m_description->getAttribute("max_count");
    unsigned count = 0;
    if (!text.empty() && text.find_first_not_of(u"0123456789") == std::u16string::npos &&
        text.size() < 10)
        m_maxCount = fromWString(count, text);
    else
        m_maxCount = defaultMaxCount;
    // Room for the usual pool up front, so stamping a mark does not allocate.
    m_active.reserve(std::min(m_maxCount, 1024u));
}

void cDissolvingManager::add(const Engine::cVector2& position, float angle, const std::string& name)
{
    if (m_active.size() >= m_maxCount)
        return;
    auto it = m_kinds.find(name);
    if (it == m_kinds.end()) {
        const Engine::cXML* element = nullptr;
        if (m_description == nullptr)
            return;
        if (!m_description->getChild(name, element) || element == nullptr) {
            if (m_reportedNames.insert(name).second)
                Engine::debugPrint("(WW) %s has no mark '%s': the enemies that leave it walk "
                                   "without marks.",
                                   descriptionFile, name.c_str());
            return;
        }
        float timeout = 0.0f;
        fromWString(timeout, element->getAttribute("timeout"));
        sKind kind;
        kind.sprite = std::make_unique<gfxSprite>(element);
        // A mark without a positive timeout would never fade; it goes at once.
        kind.fadeSpeed = timeout > 0.0f ? 1.0f / timeout : 1.0e9f;
        it = m_kinds.emplace(name, std::move(kind)).first;
    }
    m_active.push_back(
        {1.0f, it->second.sprite.get(), it->second.fadeSpeed, position.x, position.y, angle});
}

void cDissolvingManager::update(float dt)
{
    size_t i = 0;
    while (i < m_active.size()) {
        sMark& mark = m_active[i];
        mark.alpha -= mark.fadeSpeed * dt;
        if (mark.alpha <= 0.0f) {
            mark = m_active.back();
            m_active.pop_back();
            continue;
        }
        ++i;
    }
}

void cDissolvingManager::draw()
{
    // Kind by kind: marks of different kinds drawn in pool order would take
    // turns with their pictures and cost a draw call per mark. Faint ground
    // marks show no difference for the order.
    for (const auto& [name, kind] : m_kinds)
        for (const sMark& mark : m_active) {
            if (mark.sprite != kind.sprite.get())
                continue;
            mark.sprite->setAlpha(mark.alpha);
            mark.sprite->draw(mark.x, mark.y, mark.angle, 1.0f, 0.0f);
        }
}

void cDissolvingManager::clearAll()
{
    m_active.clear();
}
