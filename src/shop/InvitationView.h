// The invitation view of the commanders shop: hires the next bot for coins
// (its price on "buy_btn", its picture on "bot_avatar") and, while the player
// is logged in to the social network, lists the friends who are not
// commanders yet with a check box each, to invite the ticked ones. Logged
// out, it offers "login_btn". The friends list loads in the background with
// "wait_anim" shown; a failed request is asked again after a pause that
// grows while the service keeps failing (see RetryPause.h).
//
// Hiring takes the coins and adds the commander before one save, then opens
// the specialisation dialog for the new commander.
#pragma once

#include "friends/FriendsOperations.h"
#include "friends/RetryPause.h"
#include "game/commanders/Commander.h"
#include "ui/TemplateDialog.h"

#include <functional>
#include <memory>

namespace Commanders
{

class cCommandersStorage;

// One friend row of the view: "name", "avatar" and "checkbox".
class cCandidate : public guiUnion
{
  public:
    cCandidate(int id, const Engine::cXML* element, const sSocialUser& user);
    ~cCandidate() override;

    const sSocialUser& getUser() const { return m_user; }
    bool isTicked() const;
    void setTicked(bool ticked);

  private:
    sSocialUser m_user;
};

class cInviteView : public cTemplateDialog
{
  public:
    static constexpr const char* kLayoutPath = "shop/invite_commanders_view.xml";
    static constexpr int kTutorial = 30;
    static constexpr int kHireHint = 14;

    // The storage (not owned) may be null: no bot to hire, no rows.
    explicit cInviteView(cCommandersStorage* storage);
    ~cInviteView() override;

    void show() override;
    int update(float dt) override;

    void refresh();
    void hireBot();
    void sendInvites();
    void selectAll();
    void setBankOpener(std::function<void(const char* page)> opener)
    {
        m_openBank = std::move(opener);
    }

    const cGetFriendsListOperation* getFriendsOperation() const { return m_friends.get(); }
    bool isListShown() const { return m_listShown; }

  private:
    cCommandersStorage* m_storage;
    std::unique_ptr<cGetFriendsListOperation> m_friends;
    cRetryPause m_retry;
    bool m_listShown = false;
    std::function<void(const char* page)> m_openBank;
};

} // namespace Commanders
