// A game world for the menu tests: the shipped menu layouts (copied into the
// world's data folder, where a test may replace one), the game's objects made
// by the staged creation, and a pointer that clicks. Textures are the engine's
// own kind: the menus' sprites read them as such. Their pictures are not in the
// world's data folder, so each is an empty texture, drawn as nothing.
#pragma once

#include "common/FrameTestSupport.h"
#include "support/BuildPaths.h"
#include "support/file/FileTestSupport.h"
#include "support/ui/GuiTestSupport.h"

#include "common/GameObjects.h"
#include "common/PointerInput.h"
#include "events/EventStorage.h"
#include "system/GameHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zdtest::menu
{

inline constexpr float kDt = 0.02f;

class cMenuWorld
{
  public:
    // Layouts a test may replace with writeData before start.
    cMenuWorld()
    {
        for (const char* path : {"mainmenu/mainmenu.xml",
                                 "mainmenu/profile_create.xml",
                                 "mainmenu/profiles.xml",
                                 "mainmenu/credits.xml",
                                 "mainmenu/moregames.xml",
                                 "mainmenu/confirmation_exit.xml",
                                 "mainmenu/defective_profile_dlg.xml",
                                 "mainmenu/damaged_battle_save_dlg.xml",
                                 "common/sorrydlg.xml",
                                 "common/windowed_not_available_dlg.xml",
                                 "options/options.xml",
                                 "game/resume_saved_game_confirmation.xml",
                                 "common/gift_msg.xml",
                                 "common/notifications.xml",
                                 "common/app_settings.xml",
                                 "common/precached_pathes.xml",
                                 "progressbar/progressbar.xml",
                                 "sys/constants.xml",
                                 "sys/settings.xml",
                                 "sys/strings.xml",
                                 "game/complexity.xml"})
            world.writeData(
                path, fileTest::readBytes(std::string(zdtest::sourceDir()) + "/data/" + path));
    }
    ~cMenuWorld() { stop(); }

    void start()
    {
        world.start();
        resTest::useRealTextures(*world.resources);
        onEngineStart(nullptr);
        while (!createGameObjectsStep()) {
        }
    }
    void stop()
    {
        if (!m_started)
            return;
        m_started = false;
        onEngineShutdown(nullptr);
        g_eventStorage.reset();
    }

    // A press at the point in one update and its release in the next: a click
    // on whatever the updates route the pointer to.
    void click(float x, float y, const std::function<void()>& update)
    {
        // The input arrives before the frame's update, as the window's events do.
        pointer.press(x, y);
        beginInputFrame();
        update();
        endInputFrame();
        pointer.nextFrame();
        pointer.release();
        beginInputFrame();
        update();
        endInputFrame();
        pointer.nextFrame();
    }

    zdtest::frame::cGameWorld world;
    zdtest::gui::cScriptedPointer pointer;

  private:
    bool m_started = true;
};

} // namespace zdtest::menu
