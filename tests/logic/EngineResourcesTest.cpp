// The engine's content loaders over a file manager: a picture file that an
// interrupted write left empty is reported as damaged, not drawn as nothing
// without a word.
#include "logic/EngineResources.h"
#include "support/logic/SettingsTestSupport.h"

#include "graphics/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

TEST(EngineResources, AnEmptyPictureFileIsLoggedAsDamagedAndKeptAside)
{
    settingsTest::cWorld world;
    // whole.png goes to the data folder; tag.png, holding four bytes, and nothing.png, holding
    // none, go to the user folder, and both are expected to be reported as empty.
    world.writeData("ui/whole.png", "not even a picture");
    world.writeUser("ui/tag.png", "SECF");
    world.writeUser("ui/nothing.png", "");
    world.start();
    // The three textures are built and destroyed between connect and disconnect, so their loads
    // pass through the engine's loaders.
    connectEngineResources();
    {
        cTexture whole("ui/whole.png");
        cTexture tag("ui/tag.png");
        cTexture nothing("ui/nothing.png");
    }
    disconnectEngineResources();
    const std::vector<std::string> problems = world.problems();
    const auto said = [&problems](const std::string& line) {
        return std::count(problems.begin(), problems.end(), line);
    };
    // Each user file must be reported exactly once and have its content kept in a .damaged file
    // beside it.
    for (const std::string name : {"ui/tag.png", "ui/nothing.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(said("(EE) Texture file " + name + " is empty; it is damaged; its content is " +
                       "kept in " + name + ".damaged."),
                  1)
            << ::testing::PrintToString(problems);
        EXPECT_TRUE(world.userFileExists(name + ".damaged"));
    }
    // The data-folder file, though not a picture, is neither set aside nor called empty.
    EXPECT_FALSE(world.userFileExists("ui/whole.png.damaged"));
    for (const std::string& line : problems)
        EXPECT_EQ(line.find("whole.png is empty"), std::string::npos) << line;
}
