// A headless main window on SDL's dummy driver, and helpers that drive it with
// scripted input and collect what comes out of the message queue.
#pragma once

#include <gtest/gtest.h>

#include "Platform.h"
#include "platform/InputState.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"

#include <string>
#include <vector>

class cMainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_savedOptions = Engine::platform::runOptions();
        Engine::platform::runOptions().headless = true;
        Engine::platform::sWindowDesc desc;
        desc.title = u"Zirudorave test";
        desc.openGl = false;
        ASSERT_TRUE(Engine::platform::createMainWindow(desc));
        drain();
        std::vector<Engine::platform::sButtonEvent> stale;
        Engine::platform::takeButtonEvents(stale);
        int dx = 0, dy = 0, wheel = 0;
        Engine::platform::takeRelativeMotion(dx, dy, wheel);
    }
    void TearDown() override
    {
        Engine::platform::destroyMainWindow();
        Engine::platform::runOptions() = m_savedOptions;
    }

    // Every message waiting in the queue.
    static std::vector<Engine::platform::sWindowMessage> drain()
    {
        std::vector<Engine::platform::sWindowMessage> messages;
        Engine::platform::sWindowMessage message;
        while (Engine::platform::pollMessage(message))
            messages.push_back(message);
        return messages;
    }

    // Runs a script's events of one frame and returns the messages they yield.
    std::vector<Engine::platform::sWindowMessage> play(uint64_t frame)
    {
        m_script.inject(frame);
        return drain();
    }
    void load(const std::string& script)
    {
        std::string error;
        ASSERT_TRUE(m_script.parse(script, error)) << error;
    }

    static std::vector<Engine::platform::sWindowMessage>
    only(const std::vector<Engine::platform::sWindowMessage>& messages, uint32_t kind)
    {
        std::vector<Engine::platform::sWindowMessage> picked;
        for (const auto& message : messages)
            if (message.message == kind)
                picked.push_back(message);
        return picked;
    }

    Engine::platform::cScriptedInput m_script;

  private:
    Engine::platform::sRunOptions m_savedOptions;
};
