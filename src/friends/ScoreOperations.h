// The score server's operations: ask for the scores of a list of users in one
// mission, send the player's score of a mission, and the refresh of a
// mission's friends' scores that combines them with a friends refresh.
//
// A request carries its operation's id as the score server's context, never an
// address: a reply that comes after its operation has gone (a time-out) finds
// nobody, and a reply reaches only the operation that asked. Both requests
// time out after kScoreReplySeconds of frame time without a reply; a final
// status is never changed afterwards.
#pragma once

#include "friends/FriendsOperations.h"
#include "friends/Operations.h"
#include "friends/ServerScore.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr float kScoreReplySeconds = 20.0f;

// The score server's context of the operation with that id, and back; a
// context that no operation made answers -1.
void* scoreRequestContext(int operationId);
int operationIdOfContext(void* context);

class cGetUserScoreOperation : public cOperation
{
  public:
    // Fails at once for an empty list.
    cGetUserScoreOperation(const std::vector<std::string>& uids, const std::string& mission);
    ~cGetUserScoreOperation() override;

    int32_t update(float dt) override;
    // The score server's reply; only the one to this operation's request counts.
    void onUsersLevelScore(bool ok, const tUserScores& scores, void* context);

    // The scores of the asked users that the reply held, highest first.
    const tUserScores& getScores() const { return m_result; }
    const std::string& getMission() const { return m_mission; }

  private:
    tUserScores m_result;
    std::vector<std::string> m_uids;
    std::string m_mission;
    float m_timeLeft = kScoreReplySeconds;
    bool m_requestSent = false;
};

class cSendPlayerScoreOperation : public cOperation
{
  public:
    // Under the logged-in player's uid (empty without a social component).
    cSendPlayerScoreOperation(const std::string& mission, int score);
    ~cSendPlayerScoreOperation() override;

    int32_t update(float dt) override;
    // The server's answer; its current score, when higher, becomes the
    // profile's best score of the mission.
    void onLevelScoreSent(bool ok, int32_t currentScore, void* context);

    const std::string& getMission() const { return m_mission; }
    int getScore() const { return m_score; }

  private:
    std::string m_userId;
    std::string m_mission;
    int m_score;
    float m_timeLeft = kScoreReplySeconds;
    bool m_requestSent = false;
};

// A mission's friends' scores refreshed: the friends list no older than
// kFriendsListFreshnessMs, the player's stored score sent, everybody's asked.
class cUpdateFriendMissionScoreOperation : public cOperation
{
  public:
    // Fails at once without a logged-in player; sends the stored score of the
    // mission first when there is one.
    explicit cUpdateFriendMissionScoreOperation(const std::string& mission);
    ~cUpdateFriendMissionScoreOperation() override;

    // The friends refresh and the score send run side by side; once both are
    // done the scores of the player and every friend are asked. A failure of
    // any of the three fails the whole.
    int32_t update(float dt) override;

    const std::string& getMission() const { return m_mission; }
    // The asked scores once done; empty before.
    const tUserScores& getScores() const;
    const cGetGameFriendsListOperation& getFriendsOperation() const { return m_friends; }
    const cSendPlayerScoreOperation* getScoreSend() const { return m_scoreSend.get(); }
    const cGetUserScoreOperation* getScoreRequest() const { return m_scoreRequest.get(); }

  private:
    cGetGameFriendsListOperation m_friends;
    std::string m_mission;
    std::unique_ptr<cGetUserScoreOperation> m_scoreRequest;
    std::unique_ptr<cSendPlayerScoreOperation> m_scoreSend;
};
