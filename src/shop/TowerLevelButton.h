// The widgets of one tower kind's page in the towers shop: a button per node
// of the kind's upgrade tree (its bought sub-levels as "n/m", the locked look
// while its parent is incomplete, the perk icon, the branch arrow and the
// effects of an unlock), and the page background. Both fade in and out with
// their page; the tree's root never fades.
//
// A button only mirrors its node: the level lives in the tower hierarchy and
// the player state, and the page calls setLevel after a purchase.
#pragma once

#include "ui/guiButton.h"
#include "ui/guiImage.h"

#include <memory>
#include <string>
#include <vector>

class cNode;
class gfxAnimation2;
class gfxSprite;
class guiUnion;

// Fade states of the page's widgets.
enum eShopFade : int { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };

// A full fade takes 1 / kShopFadeSpeed seconds.
inline constexpr float kShopFadeSpeed = 5.0f;

// Moves alpha towards the end of the fade by kShopFadeSpeed * dt; the fade
// stops at its end. Returns whether a fade was running.
bool stepShopFade(int& fade, float& alpha, float dt);

class guiImageBackground : public guiImage
{
  public:
    guiImageBackground(int id, const Engine::cXML* pageXml, const char* childName);
    ~guiImageBackground() override;

    int update(float dt) override;
    void onShow() override;
    void onHide() override;

    void setImmediate(bool immediate) { m_immediate = immediate; }
    float getAlpha() const { return m_alpha; }
    int getFade() const { return m_fade; }

  private:
    void applyAlpha();

    int m_fade = kFadeNone;
    float m_alpha = 1.0f;
    bool m_immediate = false;
};

class cTowerLevelButton : public guiButton
{
  public:
    // The button of the element named nodeName below towersXml; writes its id
    // into the node.
    cTowerLevelButton(int id, cNode* node, const Engine::cXML* towersXml,
                      const std::string& nodeName, bool root);
    ~cTowerLevelButton() override;

    void draw() override;
    int update(float dt) override;
    void onShow() override;
    void onHide() override;
    // The base behaviour; the press always counts as taken.
    bool handlePress(bool pressed) override;

    // The page's shared pictures and names: selection frame (not for the
    // root), maximum-level tick, and the level-up and unlock names of
    // "particles".
    virtual void loadExtras(const Engine::cXML* pageXml);
    virtual void setSelected(bool selected);
    // The node was unlocked: the unlock effect and sound at the button, the
    // perk icon in its available look, the caption at 0.
    virtual void playUnlock();
    // Caption "bought/levels"; with sound a level above 0 plays the level-up
    // sound.
    virtual void setLevel(int level, bool withSound);
    virtual cNode* getNode() { return m_node; }
    virtual const std::u16string& getTitle() { return m_title; }
    // The text for a node at that level: level -1 the first description, up
    // to level 2 the fourth; a level without its own text gets the first.
    virtual const std::u16string& getDescription(const int* level);

    void setImmediate(bool immediate) { m_immediate = immediate; }
    bool isSelected() const { return m_selected; }
    bool isShown() const { return m_shown; }
    float getAlpha() const { return m_alpha; }
    int getFade() const { return m_fade; }
    size_t getDescriptionCount() const { return m_descriptions.size(); }
    const std::string& getLevelUpSound() const { return m_levelUpSound; }
    const std::string& getUnlockName() const { return m_unlockName; }
    gfxAnimation2* getPerkIcon() const { return m_perkIcon; }
    int getPerkFrame() const { return m_perkFrame; }
    // Whether the locked look shows: the node's parent is not complete.
    bool isLocked() const;
    // Where the node's pictures are drawn: the offset plus the button
    // sprite's position.
    Engine::cVector2 getDrawPosition() const;

  private:
    cNode* m_node;
    bool m_root;
    bool m_selected = false;
    bool m_shown = false;
    bool m_immediate = false;
    int m_fade = kFadeNone;
    float m_alpha = 1.0f;
    int m_perkFrame = 0;
    std::u16string m_title;
    std::vector<std::u16string> m_descriptions;
    std::unique_ptr<gfxSprite> m_grayed;
    std::unique_ptr<gfxSprite> m_selection;
    std::unique_ptr<gfxAnimation2> m_arrow;
    std::unique_ptr<gfxSprite> m_maxLevelTick;
    std::string m_levelUpSound;
    std::string m_unlockName;
    gfxAnimation2* m_perkIcon = nullptr;
    std::unique_ptr<guiUnion> m_particles;
};

// Whether the node can be bought: a root, or its parent is at its last
// sub-level.
bool isTowerNodeAvailable(const cNode* node);
