// artgen DATA_DIR
// Writes the game's pictures into the data folder: the interface atlas pages
// (ui/ui_<n>.png, their _hd variants and map files), atlases.xml, textures.xml,
// splash/splash.png, the main menu's pictures, the battle's overlay,
// ui/cursor.png and the program icon in three sizes.
#include "AchievementBadges.h"
#include "Atlas.h"
#include "AvatarSprites.h"
#include "BattleOverlay.h"
#include "BulletSprites.h"
#include "BuyMenuSprites.h"
#include "CastleDecorSprites.h"
#include "CastleShopSprites.h"
#include "CommandersShopSprites.h"
#include "FieldHudSprites.h"
#include "Files.h"
#include "HudSprites.h"
#include "LevelBackgrounds.h"
#include "MagicSprites.h"
#include "MapSprites.h"
#include "MarkerSprites.h"
#include "MenuPictures.h"
#include "PageMarkerPicture.h"
#include "Pictures.h"
#include "PlaceMedals.h"
#include "Png.h"
#include "RankSprites.h"
#include "ShopSprites.h"
#include "TipAndDialSprites.h"
#include "ToolMain.h"
#include "TowerShopSprites.h"
#include "TowerSprites.h"
#include "TutorialSprites.h"
#include "UiSprites.h"
#include "UnitSprites.h"
#include "WorldMapSprites.h"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Makes a canvas of w by h times scale, passing that scale so that draw works in w by h units,
// then writes it as a PNG. For the icons, scale is size/iconSize, so the 32 icon gets 32 pixels a
// side from the same drawing.
void writePicture(const std::filesystem::path& dir, const std::string& name, int w, int h,
                  float scale, void (*draw)(zdtools::Canvas&))
{
    zdtools::Canvas canvas(static_cast<int>(static_cast<float>(w) * scale),
                           static_cast<int>(static_cast<float>(h) * scale), scale);
    draw(canvas);
    zdtools::writeFile(dir, name,
                       zdtools::encodePng(static_cast<uint32_t>(canvas.width()),
                                          static_cast<uint32_t>(canvas.height()), canvas.rgba8()));
}

} // namespace

int main(int argc, char** argv)
{
    // Any std::exception thrown while writing ends the run through toolFailed, whose return value
    // becomes the exit code. Nothing here removes the files written before the throw.
    try {
        namespace art = zdtools::art;
        // The first tool argument is the data folder that every writer below puts its files into.
        const std::filesystem::path dir = zdtools::toolArguments(argc, argv, "DATA_DIR")[0];
        // atlases and textures collect entries from every call below and are written only at the
        // end, into atlases.xml and textures.xml.
        std::vector<std::string> atlases;
        std::vector<art::TextureEntry> textures;
        // The interface page starts from the ui sprites and appends the tip and dial, wave digit
        // and field HUD sprites, so all of them go through one atlas set.
        std::vector<art::SpriteDef> uiPage = art::uiSprites();
        for (art::SpriteDef& sprite : art::tipAndDialSprites())
            uiPage.push_back(std::move(sprite));
        for (art::SpriteDef& sprite : art::waveDigitSprites())
            uiPage.push_back(std::move(sprite));
        for (art::SpriteDef& sprite : art::fieldHudSprites())
            uiPage.push_back(std::move(sprite));
        // Each braced set gives a name prefix, a size and the sprites. buildAtlasSet writes the
        // set's pages and adds to atlases and textures.
        art::buildAtlasSet({"ui/ui", 1024, uiPage}, dir, atlases, textures);
        // What is drawn over every unit and tower shares a small page of its
        // own: a frame's draws do not grow with the hurt units on the field.
        std::vector<art::SpriteDef> unitHudPage = art::unitHudSprites();
        for (art::SpriteDef& sprite : art::rankSprites())
            unitHudPage.push_back(std::move(sprite));
        // The HUD and rank sprites share this page, which is given size 128 against 512 or 1024
        // for the others.
        art::buildAtlasSet({"ui/unit_hud", 128, unitHudPage}, dir, atlases, textures);
        art::buildAtlasSet({"ui/badges", 512, art::achievementBadges()}, dir, atlases, textures);
        // The guide's and the entry markers' pictures share a page of their own.
        std::vector<art::SpriteDef> guidePage = art::tutorialSprites();
        for (art::SpriteDef& sprite : art::markerSprites())
            guidePage.push_back(std::move(sprite));
        art::buildAtlasSet({"ui/guide", 512, guidePage}, dir, atlases, textures);
        art::buildAtlasSet({"ui/tower_menus", 512, art::buyMenuSprites()}, dir, atlases, textures);
        art::buildAtlasSet({"ui/magic", 512, art::magicSprites()}, dir, atlases, textures);
        art::buildAtlasSet({"ui/castle_shop", 512, art::castleShopSprites()}, dir, atlases,
                           textures);
        art::buildAtlasSet({"ui/tower_shop", 1024, art::towerShopSprites()}, dir, atlases,
                           textures);
        art::buildAtlasSet({"ui/shop", 1024, art::shopSprites()}, dir, atlases, textures);
        // Avatars show beside the commanders, so they share their page.
        std::vector<art::SpriteDef> commandersPage = art::commandersShopSprites();
        for (art::SpriteDef& sprite : art::avatarSprites())
            commandersPage.push_back(std::move(sprite));
        art::buildAtlasSet({"ui/commanders", 512, commandersPage}, dir, atlases, textures);

        // The splash is drawn at scale 1 and listed in textures under its own path, with a
        // rectangle from 0 0 to its full width and height. The last two fields are left empty.
        writePicture(dir, "splash/splash.png", art::splashWidth, art::splashHeight, 1.0f,
                     art::drawSplash);
        textures.push_back(
            {"splash/splash.png", "splash/splash.png",
             "0 0 " + std::to_string(art::splashWidth) + " " + std::to_string(art::splashHeight),
             "", ""});
        // One row per main menu picture: its path, its size and the function that draws it.
        struct sMenuPicture {
            const char* name;
            int width;
            int height;
            void (*draw)(zdtools::Canvas&);
        };
        const sMenuPicture menuPictures[] = {
            {"mainmenu/background.png", art::menuBackgroundWidth, art::menuBackgroundHeight,
             art::drawMenuBackground},
            {"mainmenu/crest.png", art::menuCrestSize, art::menuCrestSize, art::drawMenuCrest},
            {"mainmenu/ribbon.png", art::menuRibbonWidth, art::menuRibbonHeight,
             art::drawMenuRibbon}};
        // Each picture is written at scale 1 and listed in textures the same way as the splash,
        // covering the whole image.
        for (const sMenuPicture& picture : menuPictures) {
            writePicture(dir, picture.name, picture.width, picture.height, 1.0f, picture.draw);
            textures.push_back(
                {picture.name, picture.name,
                 "0 0 " + std::to_string(picture.width) + " " + std::to_string(picture.height), "",
                 ""});
        }
        // The cursor is written to disk but gets no textures entry.
        writePicture(dir, "ui/cursor.png", art::cursorSize, art::cursorSize, 1.0f, art::drawCursor);
        // The icon is drawn three times from one iconSize drawing, scaled to 32, 64 and 256 pixels
        // a side, and saved as icon/zirudorave_<size>.png.
        for (const int size : {32, 64, 256})
            writePicture(dir, "icon/zirudorave_" + std::to_string(size) + ".png", art::iconSize,
                         art::iconSize, static_cast<float>(size) / art::iconSize, art::drawAppIcon);

        // The writers that take textures add their own entries to it, so they must run before
        // textures.xml is written below. The others only write files.
        art::writeUnitSheets(dir, textures);
        art::writeLevelBackgrounds(dir);
        art::writeMapPictures(dir, textures);
        art::writeBulletSprites(dir);
        art::writeTowerSprites(dir);
        art::writeCastleDecorSprites(dir);
        art::writeWorldMapPictures(dir);
        art::writePageMarkerPicture(dir);
        art::writePlaceMedals(dir, textures);
        art::writeBattleOverlay(dir, textures);

        // Written last so that the lists hold every entry added above.
        zdtools::writeText(dir, "atlases.xml", art::atlasListXml(atlases));
        zdtools::writeText(dir, "textures.xml", art::textureListXml(textures));
    } catch (const std::exception& e) {
        return zdtools::toolFailed("artgen", e);
    }
    // Zero tells the caller that every file was written.
    return 0;
}
