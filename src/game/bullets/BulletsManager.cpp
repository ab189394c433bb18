/*
 * Loads the projectile descriptions, creates projectiles by description name and owns them until
 * they finish. createTowerBullet chooses the kind from the description's "type" attribute. Enemy
 * shots are always the plain kind. Each update deletes the projectiles that report they are
 * finished. Drawing puts every projectile picture down first and then the trails of their fly
 * emitters. Construction reserves pool blocks and reads each description once, so early shots do
 * not allocate or parse.
 */
#include "game/bullets/BulletsManager.h"

#include "Platform.h"
#include "game/bullets/Attributes.h"
#include "game/bullets/BulletBase.h"
#include "game/bullets/BulletKinds.h"
#include "game/units/Target.h"
#include "interfaces/IResourceManager.h"
#include "xml/XML.h"

using Engine::cXML;

// The manager releases the document on destruction only when it read the document itself. A null
// document leaves a manager that makes no projectiles.
cBulletsManager::cBulletsManager()
{
    cXML* document = nullptr;
    if (Engine::iResourceManager* resources = Engine::iResourceManager::instance())
        document = resources->getXML(kPath);
    if (document == nullptr)
        Engine::debugPrint("(EE) %s could not be read: no projectile can be made", kPath);
    m_document = document;
    m_ownsDocument = document != nullptr;
    prepare();
}

cBulletsManager::cBulletsManager(const cXML* document) : m_document(document)
{
    prepare();
}

// Each special kind gets a quarter of kReserved blocks. Descriptions are visited by index until
// getChildAt fails.
void cBulletsManager::prepare()
{
    m_bullets.reserve(kReserved);
    // The plain projectile is most of what flies; the special kinds are
    // fewer at a time.
    cBulletBase::reserveBlocks(sizeof(cBulletBase), kReserved);
    for (const size_t size :
         {sizeof(cBulletShotgun), sizeof(cPiercingBullet), sizeof(cBulletLightning),
          sizeof(cSelfdirectingBullet), sizeof(cBulletWeakness)})
        cBulletBase::reserveBlocks(size, kReserved / 4);
    if (m_document == nullptr)
        return;
    cXML* description = nullptr;
    for (unsigned i = 0; m_document->getChildAt(i, description); ++i)
        cBulletBase::prepareDescription(description);
}

// Projectiles are deleted first, then the cached pictures and sound names, and last the document
// they were read from.
cBulletsManager::~cBulletsManager()
{
    clear();
    clearBulletSprites();
    if (m_ownsDocument) {
        cXML* document = const_cast<cXML*>(m_document);
        Engine::releaseXml(document);
    }
}

// The world's variant is tried first, falling back to the plain name. For example, "arrow" with
// postfix "snow" looks for "arrow_snow" first, then "arrow".
const cXML* cBulletsManager::findDescription(const std::string& name) const
{
    if (m_document == nullptr || name.empty())
        return nullptr;
    const cXML* description = nullptr;
    iBulletsBattle* battle = getBulletsBattle();
    if (battle != nullptr && !battle->getEffectsPostfix().empty() &&
        m_document->getChild(name + "_" + battle->getEffectsPostfix(), description))
        return description;
    if (m_document->getChild(name, description))
        return description;
    return nullptr;
}

// The set ensures that each missing name is reported only once per manager.
const cXML* cBulletsManager::shotDescription(const std::string& name)
{
    const cXML* description = findDescription(name);
    // Without a document every name would miss: the file is reported where it
    // is read.
    if (description == nullptr && m_document != nullptr && !name.empty() &&
        m_reportedNames.insert(name).second)
        Engine::debugPrint("(WW) %s has no projectile '%s': the guns and cannons that fire it "
                           "shoot nothing.",
                           kPath, name.c_str());
    return description;
}

// A null target is accepted and means a shot at the ground. Any other target must be an enemy. An
// unknown or absent type makes the plain projectile. The lightning takes no end point. The
// returned pointer stays owned by the manager and is deleted by update once the projectile
// finishes, or by clear.
cBulletBase* cBulletsManager::createTowerBullet(const std::string& name, float fromX, float fromY,
                                                float toX, float toY, const cNode* node,
                                                unsigned level, iTarget* target)
{
    if (target != nullptr && target->getTargetType() != iTarget::kEnemy) {
        Engine::debugPrint("wrong target type (src\\game\\bullets\\bulletsmanager)");
        return nullptr;
    }
    const cXML* description = shotDescription(name);
    if (description == nullptr)
        return nullptr;
    // Compared as stored: reading it narrow would allocate for every shot.
    const std::u16string& type = description->getAttribute("type");
    const Engine::cVector2 from(fromX, fromY), to(toX, toY);
    std::unique_ptr<cBulletBase> bullet;
    if (type == u"shotgun")
        bullet = std::make_unique<cBulletShotgun>(description, from, to, level, node, target);
    else if (type == u"piercing")
        bullet = std::make_unique<cPiercingBullet>(description, from, to, level, node, target);
    else if (type == u"lightning")
        bullet = std::make_unique<cBulletLightning>(description, from, level, node, target);
    else if (type == u"selfdirecting_bullet")
        bullet = std::make_unique<cSelfdirectingBullet>(description, from, to, level, node, target);
    else if (type == u"acid_smoke")
        bullet = std::make_unique<cBulletWeakness>(description, from, to, level, node, target);
    else
        bullet = std::make_unique<cBulletBase>(description, from, to, level, node, target);
    m_bullets.push_back(std::move(bullet));
    ++m_created;
    return m_bullets.back().get();
}

// Enemy shots have no type switch and no target type check. They always use the plain projectile.
cBulletBase* cBulletsManager::createEnemyBullet(const std::string& name, float fromX, float fromY,
                                                float toX, float toY, float powerFactor,
                                                iTarget* target)
{
    const cXML* description = shotDescription(name);
    if (description == nullptr)
        return nullptr;
    m_bullets.push_back(std::make_unique<cBulletBase>(description, Engine::cVector2(fromX, fromY),
                                                      Engine::cVector2(toX, toY), powerFactor,
                                                      target));
    ++m_created;
    return m_bullets.back().get();
}

// Finished projectiles are deleted and the remaining ones slide down. For example, with flags
// [keep, done, keep], slot 1 is reset, slot 2 moves to slot 1, and the size becomes 2.
void cBulletsManager::update(float dt)
{
    // Deleting in place keeps the order without a second list.
    size_t kept = 0;
    for (size_t i = 0; i < m_bullets.size(); ++i) {
        if (m_bullets[i]->update(dt)) {
            m_bullets[i].reset();
            continue;
        }
        if (kept != i)
            m_bullets[kept] = std::move(m_bullets[i]);
        ++kept;
    }
    m_bullets.resize(kept);
}

// The trails are collected after all pictures are drawn and then drawn in one pass, so they appear
// above every projectile picture.
void cBulletsManager::draw()
{
    for (const auto& bullet : m_bullets)
        bullet->draw();
    for (const auto& bullet : m_bullets)
        m_trails.add(bullet->getFlyEmitter());
    m_trails.draw();
}

// The deleted projectiles' memory goes back to cBulletBase's block pool.
void cBulletsManager::clear()
{
    m_bullets.clear();
}
