// Fuzz target: the score server's answer to a sent score. The reader must
// refuse it or give a taken score; a refusal leaves nothing behind.
#include "fuzz/FuzzTarget.h"

#include "friends/ServerScore.h"

#include <vector>

namespace
{

int fuzzScoreReply(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> body(data, data + size);
    sScoreReply reply;
    reply.ok = true;
    reply.currentScore = -1;
    const bool taken = readScoreReply(body, reply);
    if (taken != reply.ok)
        fuzz::fail("the answer and the reply disagree");
    else if (!taken && reply.currentScore != 0)
        fuzz::fail("a refused reply left a score behind");
    return 0;
}

} // namespace

ZD_FUZZ_TARGET("score_reply", fuzzScoreReply)
