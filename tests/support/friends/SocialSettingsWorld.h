// The settings service of the social tests: a temporary program and user folder
// whose shipped sys/settings.xml is the test's text (or the game's own), read by
// a real settings service that lives as long as the world.
#pragma once

#include "support/BuildPaths.h"
#include "support/file/FileTestSupport.h"
#include "support/logic/ProfileTestSupport.h"

#include "logic/Settings.h"

#include <memory>
#include <string>

namespace zdtest
{

class cSocialSettingsWorld
{
  public:
    // settingsText: the shipped settings file; empty takes the game's own.
    explicit cSocialSettingsWorld(const std::string& settingsText = {})
    {
        const std::string text =
            settingsText.empty()
                ? fileTest::readBytes(std::string(sourceDir()) + "/data/sys/settings.xml")
                : settingsText;
        fileTest::writeBytes(m_profiles.dataFolder() + "sys/settings.xml", text);
        m_profiles.restart();
        m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    }
    Engine::cSettings& settings() { return *m_settings; }
    // Lines of the engine's debug sink holding the text.
    int diagnosticsWith(const std::string& text) const { return m_profiles.diagnosticsWith(text); }

  private:
    profileTest::cProfileWorld m_profiles;
    std::unique_ptr<Engine::cSettings> m_settings;
};

} // namespace zdtest
