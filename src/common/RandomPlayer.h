// The random player of test runs (--monkey SEED): a player who never tires,
// for runs that look for crashes, hangs and leaks on every screen it reaches.
// Every few frames it makes one gesture: mostly a tap on a widget of the
// screen on top (so it walks into dialogs and deeper screens), sometimes a tap
// anywhere, a drag, the back key, a number key, a typed name with Enter or a
// turn of the wheel. Its draws come from a sequence of its own, seeded with
// SEED, so with a fixed frame time the same seed replays the same run and the
// game's own draws stay as they would be without it.
//
// Now and then it sits a battle out: from the battle's start until the game
// leaves it, it presses the fast speed key (which also ends a pause) where it
// would have pressed back, and answers the battle's leave or restart question
// with back (no), so the battle runs to its end and its result dialog, whose
// buttons lead on. How often is drawn at each battle's start.
//
// Its gestures are commands of the scripted-input format, injected at the
// start of the game's update and delivered by the window system at the next
// frame, the way a player's input arrives.
#pragma once

#include "Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What the player sees of a frame.
struct sRandomPlayerView {
    // A point on each widget that takes the pointer on the screen on top.
    std::span<const Engine::cVector2> targets;
    int width = 0;
    int height = 0;
    // The question that ends the game when answered yes: the player only ever
    // answers it with the back key, so a run lasts as many frames as asked.
    bool exitQuestionOpen = false;
    // A battle is loaded (from its start to the game leaving it).
    bool inBattle = false;
    // The battle's question to leave or restart it is open.
    bool battleQuestionOpen = false;
};

class cRandomPlayer
{
  public:
    explicit cRandomPlayer(uint32_t seed);

    // One frame: out receives the commands to inject now (replacing its
    // contents), each one command of the scripted-input format without its
    // frame. A button or key pressed is always released a few frames later.
    void step(const sRandomPlayerView& view, std::vector<std::string>& out);

    // The player sits the current battle out.
    bool isSittingBattleOut() const { return m_sittingOut; }

  private:
    struct sPlanned {
        uint64_t frame;
        std::string command;
    };

    void chooseGesture(const sRandomPlayerView& view);
    void plan(uint64_t delay, std::string command);
    void planTap(const Engine::cVector2& at, const sRandomPlayerView& view);
    void planDrag(const Engine::cVector2& from, const sRandomPlayerView& view);
    void planKey(const char* name);
    void planText();
    Engine::cVector2 anywhere(const sRandomPlayerView& view);
    Engine::cVector2 someTarget(const sRandomPlayerView& view);
    std::string moveTo(const Engine::cVector2& at, const sRandomPlayerView& view) const;

    Engine::cRandomSequence m_random;
    uint64_t m_frame = 0;
    // The frame of the next gesture, once the planned commands have run.
    uint64_t m_nextGesture = 0;
    // Ordered by frame.
    std::vector<sPlanned> m_plan;
    bool m_wasInBattle = false;
    bool m_sittingOut = false;
};

// The one random player of the run. Started before the engine runs; from then
// on the widget managers note their tap targets for it.
void startRandomPlayer(uint32_t seed);
// Once per frame at the start of the game's update: the player looks at the
// targets noted in the previous update and injects its gesture's commands.
void stepRandomPlayer();
