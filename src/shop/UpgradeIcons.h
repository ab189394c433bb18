// The icons of the castle-and-magic tab: one per castle upgrade and one per
// spell, each showing its level as "level/count" on its button (a tick once
// the last level is bought), with the texts the page shows for the selected
// icon. The happy-hours offer shows the same icons on their own.
//
// Layout of an icon element: "tag" (the upgrade's or spell's name), "name",
// "description", "description_1", "description_2", "description_3" (spells
// only), "description_final" and "locked_description" (string ids); children
// "button" (caption 0 the level), "max_level_tick", "selection", and for a
// castle upgrade "effect", "active_arrows" and "unactive_arrows".
//
// A purchase takes the stars and raises the level in memory, then saves the
// profile once: a crash can lose the purchase whole, never half of it.
#pragma once

#include "ui/guiUnion.h"

#include <string>
#include <vector>

namespace Engine
{
class cXML;
}

// What the two icons share; the level, its table and the purchase are each
// kind's own.
class cUpgradeIcon : public guiUnion
{
  public:
    ~cUpgradeIcon() override;

    // The base update; remembers whether the icon was clicked this frame.
    int update(float dt) override;

    // Shows and enables the "selection" frame, or hides and disables it.
    void setSelected(bool selected);
    // The description of the current level (the held level's when the
    // profile's level is beyond the texts).
    const std::u16string& getDescription() const;
    const std::u16string& getName() const { return m_name; }
    const std::u16string& getLockedDescription() const { return m_lockedDescription; }
    // Always empty: the shop shows no level-up line.
    const std::u16string& getLevelUpDescription() const;
    unsigned getType() const { return m_type; }
    bool isClicked() const { return m_clicked; }

    virtual int getLevel() const = 0;
    virtual int getLevelCount() const = 0;
    // The stars the next level costs.
    virtual int getPrice() const = 0;
    virtual bool canBuy() const = 0;
    bool isMaxLevel() const { return getLevel() >= getLevelCount(); }
    // Shows what the levels allow now; the page calls it on every icon after
    // a purchase, the only thing that changes levels while it is open.
    virtual void showState() {}
    // Takes the price and raises the level when the stars suffice and the
    // next level is for sale; otherwise nothing (false).
    bool buy();

  protected:
    cUpgradeIcon(int id, const Engine::cXML* node, unsigned type,
                 const std::vector<const char*>& descriptionKeys);

    // Caption 0 of "button" is "level/count"; at the last level the tick
    // replaces it.
    void showLevel();
    // The index of the current level's description.
    virtual int descriptionIndex() const = 0;
    // Raises the level and saves the profile; the stars are already taken.
    virtual void raiseLevelAndSave() = 0;
    virtual void reportPurchase() const = 0;

  private:
    unsigned m_type;
    std::u16string m_name;
    std::vector<std::u16string> m_descriptions;
    std::u16string m_lockedDescription;
    bool m_clicked = false;
};

class cCastleUpgradeIcon : public cUpgradeIcon
{
  public:
    // The type of any tag that names no castle upgrade.
    static constexpr unsigned kOtherType = 6;
    static constexpr unsigned kSlotCount = 6;

    // The type the tag names; kOtherType for any other text.
    static unsigned typeOfTag(const std::u16string& tag);

    cCastleUpgradeIcon(int id, const Engine::cXML* node);

    int getLevel() const override;
    int getLevelCount() const override;
    int getPrice() const override;
    // The previous upgrade is bought (or there is none) and a level is left.
    bool canBuy() const override;
    // The chain arrows, the highlight and the button's look.
    void showState() override;

  protected:
    int descriptionIndex() const override;
    void raiseLevelAndSave() override;
    void reportPurchase() const override;
};

class cMagicIcon : public cUpgradeIcon
{
  public:
    static constexpr unsigned kOtherType = 4;
    static constexpr unsigned kSlotCount = 4;

    static unsigned typeOfTag(const std::u16string& tag);

    cMagicIcon(int id, const Engine::cXML* node);

    int getLevel() const override;
    int getLevelCount() const override;
    int getPrice() const override;
    // The spell's mission is reached and a level is left.
    bool canBuy() const override;

  protected:
    int descriptionIndex() const override;
    void raiseLevelAndSave() override;
    void reportPurchase() const override;
};
