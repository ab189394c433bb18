// The two lessons the towers give on the field: upgrading a tower that has
// gathered the experience for it ("tower_upgrade") and repairing a tower hit
// below half its health ("repair_tower"). A tower starts a lesson at its first
// step, "glow_tower": the tower pop-up closes, the camera shows the whole
// field again, the battle pauses at normal speed, the game guide points at the
// tower and the tower glows. Opening the pop-up on a fitting tower takes the
// lesson to "glow_up_button" / "glow_repair_button" (the pop-up's buttons
// glow and the guide points at them); the upgrade or the repair done
// completes it. A lesson starts only once: while it is live past its first
// step, or once it is complete, nothing starts it again.
//
// Both lessons wait for towers high on the screen: the tower's screen y must
// be at most "repair_and_upgrade_height_coef" times the screen height, so that
// the pop-up and the guide's figure at the bottom do not cover each other.
// Without the setting no tower qualifies.
#pragma once

class cTowerBase;
class cTutorial;

namespace towerlessons
{

constexpr int kUpgradeLesson = 6;
constexpr int kRepairLesson = 7;
// The lessons' steps: the tower glows, then the pop-up's button.
constexpr int kGlowTowerStep = 1;
constexpr int kGlowButtonStep = 2;
// The guide's hints of the two steps.
constexpr const char* kUpgradeTowerHint = "upgrade_tower";
constexpr const char* kUpgradeButtonHint = "upgrade_tower_btn";
constexpr const char* kRepairTowerHint = "repair_tower";
constexpr const char* kRepairButtonHint = "repair_tower_btn";

bool isInLessonArea(const cTowerBase& tower);
// Moves a lesson to a step; the trace shows the lesson and the step's name.
void setStep(cTutorial& lesson, int step);
// Completes a lesson, moving it to its final step when it is live.
void complete(int id);
// The tower has the experience for its upgrade: with the lesson not learnt,
// money for two of the node's second prices, the tower in the area and a
// battle with towers, the lesson starts on the ready tower in the area that
// stands furthest right.
void offerUpgradeLesson(cTowerBase& tower);
// The tower survived a hit that left it below half its health: with the
// lesson not learnt, the money for its repair and the tower in the area, the
// lesson starts on it.
void offerRepairLesson(cTowerBase& tower);
// Whether a tower lesson is at its first step; a tower's glow lasts only as
// long.
bool isTowerStepOn();

} // namespace towerlessons
