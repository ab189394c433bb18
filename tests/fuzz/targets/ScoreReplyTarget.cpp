// Fuzz target: the score server's replies. Whatever the bytes, a reply to each of
// the five request kinds is announced exactly once on that kind's signal, with
// the caller's context; a failure carries no payload.
#include "fuzz/FuzzTarget.h"

#include "friends/ServerScore.h"

#include <vector>

namespace
{

struct sScoreReplyProbe {
    int announcements = 0;
    bool wrong = false;
    void* const expected = &announcements;

    void check(bool ok, bool empty, void* context)
    {
        ++announcements;
        wrong = wrong || context != expected || (!ok && !empty);
    }
    void onScore(bool ok, int32_t score, void* context) { check(ok, score == 0, context); }
    void onScores(bool ok, const tUserScores& scores, void* context)
    {
        check(ok, scores.empty(), context);
    }
    void onTournament(bool ok, const sTournamentIdReply& reply, void* context)
    {
        check(ok, reply.tournamentId.empty() && reply.secondsToFinish == 0.0f, context);
    }
};

int fuzzScoreReply(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    cServerScore client;
    sScoreReplyProbe probe;
    client.m_updateLevelScore.connect(&probe, &sScoreReplyProbe::onScore);
    client.m_updateScore.connect(&probe, &sScoreReplyProbe::onScore);
    client.m_getUsersLevelScore.connect(&probe, &sScoreReplyProbe::onScores);
    client.m_getUsersScore.connect(&probe, &sScoreReplyProbe::onScores);
    client.m_getTournamentId.connect(&probe, &sScoreReplyProbe::onTournament);
    for (int32_t kind = 0; kind < kServerRequestKinds; ++kind)
        client.announceReply(kind, probe.expected, body);
    if (probe.announcements != kServerRequestKinds)
        fuzz::fail("a reply was not announced exactly once");
    else if (probe.wrong)
        fuzz::fail("a failure carried a payload or the context was lost");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("score_reply", fuzzScoreReply)
