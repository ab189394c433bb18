// The random player (see RandomPlayer.h).
#include "common/RandomPlayer.h"

#include "Platform.h"
#include "Trace.h"
#include "common/FrameCallbacks.h"
#include "common/GameModes.h"
#include "common/gfxRenderer.h"
#include "game/Game.h"
#include "ui/guiTapTargets.h"

#include <algorithm>
#include <memory>

namespace
{

// Frames between the end of one gesture and the start of the next.
constexpr int kLeastPause = 3;
// The pause after a gesture's last command is kLeastPause plus 0 to 24 frames, that is 3 to 27
// frames.
constexpr int kPauseSpread = 25;

// Out of 100: how often each gesture is chosen.
constexpr int kTapTargetShare = 60;
// The shares add up to 60 + 10 + 10 + 5 + 7 + 5 = 97, which leaves 3 in 100 for the wheel.
constexpr int kTapAnywhereShare = 10;
constexpr int kDragShare = 10;
constexpr int kBackShare = 5;
constexpr int kNumberShare = 7;
constexpr int kTextShare = 5;
// The rest turns the wheel.

// One battle in this many is sat out to its end.
constexpr int kSitOutOneIn = 2;

constexpr const char* kNumberKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

} // namespace

cRandomPlayer::cRandomPlayer(uint32_t seed) : m_random(seed) {}

void cRandomPlayer::step(const sRandomPlayerView& view, std::vector<std::string>& out)
{
    out.clear();
    // The draw happens only on the frame a battle starts, and it holds until the game leaves the
    // battle.
    if (view.inBattle && !m_wasInBattle)
        m_sittingOut = m_random.below(kSitOutOneIn) == 0;
    if (!view.inBattle)
        m_sittingOut = false;
    m_wasInBattle = view.inBattle;
    // A new gesture is chosen only after every planned command has gone out and the pause has
    // passed.
    if (m_plan.empty() && m_frame >= m_nextGesture) {
        chooseGesture(view);
        // The pause is counted from the frame of the last planned command: a tap whose release is
        // planned for frame 102, with a drawn 10, gives 102 + 3 + 10 = 115.
        m_nextGesture = (m_plan.empty() ? m_frame : m_plan.back().frame) + kLeastPause +
                        uint64_t(m_random.below(kPauseSpread));
    }
    // The plan is ordered by frame, because each gesture adds non-decreasing delays and the next
    // gesture starts only once the plan is empty, so the due commands form a prefix.
    size_t due = 0;
    while (due < m_plan.size() && m_plan[due].frame <= m_frame)
        ++due;
    for (size_t i = 0; i < due; ++i)
        out.push_back(std::move(m_plan[i].command));
    m_plan.erase(m_plan.begin(), m_plan.begin() + std::ptrdiff_t(due));
    // The frame advances only after delivery, so commands planned with delay 0 in this call are
    // handed out in this same call.
    ++m_frame;
}

void cRandomPlayer::chooseGesture(const sRandomPlayerView& view)
{
    // The exit question is always answered with ESCAPE (no); the battle question is answered this
    // way only while the battle is being sat out.
    if (view.exitQuestionOpen || (m_sittingOut && view.battleQuestionOpen)) {
        planKey("ESCAPE");
        return;
    }
    // The roll runs from 0 to 99 against cumulative bounds 60, 70, 80, 85, 92 and 97: a roll of 83
    // presses back, 90 a number key and 98 turns the wheel.
    const int roll = m_random.below(100);
    int bound = kTapTargetShare;
    if (roll < bound) {
        planTap(someTarget(view), view);
        return;
    }
    if (roll < (bound += kTapAnywhereShare)) {
        planTap(anywhere(view), view);
        return;
    }
    if (roll < (bound += kDragShare)) {
        // Half of all drags start on a widget target and half start anywhere.
        planDrag(m_random.below(2) == 0 ? someTarget(view) : anywhere(view), view);
        return;
    }
    if (roll < (bound += kBackShare)) {
        // Sitting a battle out, the player keeps it running instead: the
        // fast speed key also ends a pause.
        planKey(m_sittingOut ? "2" : "ESCAPE");
        return;
    }
    if (roll < (bound += kNumberShare)) {
        planKey(kNumberKeys[m_random.below(int(std::size(kNumberKeys)))]);
        return;
    }
    if (roll < (bound += kTextShare)) {
        planText();
        return;
    }
    plan(0, moveTo(anywhere(view), view));
    // The wheel amount is drawn from -3 to 3; zero is included.
    plan(0, "wheel " + std::to_string(m_random.below(7) - 3));
}

void cRandomPlayer::plan(uint64_t delay, std::string command)
{
    // Planned frames are absolute, counted from the player's own frame counter.
    m_plan.push_back({m_frame + delay, std::move(command)});
}

void cRandomPlayer::planTap(const Engine::cVector2& at, const sRandomPlayerView& view)
{
    // Mostly a quick tap; now and then a long press (tooltips, held buttons).
    const uint64_t hold = m_random.below(10) == 0 ? uint64_t(20 + m_random.below(60))
                                                  : uint64_t(1 + m_random.below(3));
    plan(0, moveTo(at, view));
    plan(0, "down");
    plan(hold, "up");
}

void cRandomPlayer::planDrag(const Engine::cVector2& from, const sRandomPlayerView& view)
{
    const Engine::cVector2 to = anywhere(view);
    // A drag takes 3 to 17 moves, one per frame from frame 1 on; the last one has t = 1 and lands
    // exactly on the end point, and the release comes one frame later.
    const int steps = 3 + m_random.below(15);
    plan(0, moveTo(from, view));
    plan(0, "down");
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        plan(uint64_t(i), moveTo(from + (to - from) * t, view));
    }
    plan(uint64_t(steps + 1), "up");
}

void cRandomPlayer::planKey(const char* name)
{
    plan(0, std::string("keydown ") + name);
    // The key is released on the next frame.
    plan(1, std::string("keyup ") + name);
}

void cRandomPlayer::planText()
{
    // A short name of letters and now and then a digit, then Enter.
    std::string text;
    // The name is 1 to 8 characters long, and each character is a digit with a chance of 1 in 6.
    const int length = 1 + m_random.below(8);
    for (int i = 0; i < length; ++i)
        text += m_random.below(6) == 0 ? char('0' + m_random.below(10))
                                       : char('a' + m_random.below(26));
    plan(0, "text " + text);
    // Enter is pressed on the frame after the text arrives and released on the frame after that.
    plan(1, "keydown RETURN");
    plan(2, "keyup RETURN");
}

Engine::cVector2 cRandomPlayer::anywhere(const sRandomPlayerView& view)
{
    // std::max with 1 keeps the bound of below() positive, so a zero-sized window gives 0.
    return Engine::cVector2(float(m_random.below(std::max(view.width, 1))),
                            float(m_random.below(std::max(view.height, 1))));
}

Engine::cVector2 cRandomPlayer::someTarget(const sRandomPlayerView& view)
{
    if (view.targets.empty())
        return anywhere(view);
    return view.targets[size_t(m_random.below(int(view.targets.size())))];
}

std::string cRandomPlayer::moveTo(const Engine::cVector2& at, const sRandomPlayerView& view) const
{
    // Window coordinates are whole pixels inside the window.
    const int x = std::clamp(int(at.x + 0.5f), 0, std::max(view.width - 1, 0));
    const int y = std::clamp(int(at.y + 0.5f), 0, std::max(view.height - 1, 0));
    return "move " + std::to_string(x) + " " + std::to_string(y);
}

namespace
{

// Null until startRandomPlayer runs; stepRandomPlayer does nothing until then.
std::unique_ptr<cRandomPlayer> s_player;

} // namespace

void startRandomPlayer(uint32_t seed)
{
    s_player = std::make_unique<cRandomPlayer>(seed);
    setTapTargetsRecorded(true);
}

void stepRandomPlayer()
{
    if (!s_player)
        return;
    // Both vectors are static so their storage is reused each frame; view.targets is a span over
    // targets and stays valid for the whole call.
    static std::vector<Engine::cVector2> targets;
    static std::vector<std::string> commands;
    takeTapTargets(targets);
    sRandomPlayerView view;
    view.targets = targets;
    view.width = g_screenWidth;
    view.height = g_screenHeight;
    view.exitQuestionOpen = getExitConfirmation() != nullptr;
    // The battle counts only while a game exists and the mode is battle mode, so the question is
    // looked for only then.
    if (const cGame* game = cGame::get(); game != nullptr && g_gameMode == kGameModeBattle) {
        view.inBattle = true;
        view.battleQuestionOpen = game->getConfirmation() != nullptr;
    }
    const bool wasSittingOut = s_player->isSittingBattleOut();
    s_player->step(view, commands);
    if (s_player->isSittingBattleOut() != wasSittingOut)
        Engine::traceEvent("random_player", wasSittingOut ? "plays on" : "sits the battle out");
    for (const std::string& command : commands) {
        std::string error;
        // A refused command is logged with the reason, and it is still traced like every other
        // command.
        if (!Engine::platform::injectInput(command, error))
            Engine::debugPrint("(WW) the random player's '%s' was refused: %s", command.c_str(),
                               error.c_str());
        Engine::traceEvent("monkey", command);
    }
}
