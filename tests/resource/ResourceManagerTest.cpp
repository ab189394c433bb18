// The resource manager's cache: sharing by folded name, kinds, holders and
// release, detaching, purging, the loader registry, the device reload, URLs,
// and documents that outlive a release by one of their holders.
#include "support/resource/ResourceTestSupport.h"

#include "xml/XML.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace Engine;
using resTest::cFakeResource;

namespace
{

// Runs the action and returns the text of a thrown C string. Any other exception type propagates.
// When nothing is thrown it returns a placeholder, so a failed comparison shows which case
// happened.
std::string thrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const char* message) {
        return message;
    }
    return "<nothing thrown>";
}

class ResourceManager : public ::testing::Test
{
  protected:
    // Resources made by a second loader outlive the test body.
    resTest::sJournal other;
    // The world is declared after `other`, so it is destroyed first. Resources made by a loader
    // that records into `other` can then log their deletion while that journal still exists.
    resTest::cResourceWorld world;
    // This dereferences world.resources, so it is valid only after world.start().
    cResourceManager& manager() { return *world.resources; }

    cFakeResource* texture(const std::string& name)
    {
        return manager().getTexture<cFakeResource>(name);
    }
    // findResource looks up the exact name, so callers must pass names that are already folded.
    bool cached(const std::string& name) { return manager().findResource(name) != nullptr; }
};

} // namespace

TEST_F(ResourceManager, SameFoldedNameGivesTheSameObjectWithOneMoreHolder)
{
    world.start();
    cFakeResource* first = texture("Game/Tower.PNG");
    // This spelling folds to the same key as the first one. The cached object is returned with a
    // second holder, and the loader runs only once, as the journal shows.
    cFakeResource* second = texture("game/tower.png");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(first->getName(), "game/tower.png");
    EXPECT_EQ(world.journal.made, std::vector<std::string>{"game/tower.png"});
    EXPECT_EQ(manager().getResourceName(first), "game/tower.png");
    // Exact lookup: the folded name only.
    EXPECT_EQ(manager().findResource("Game/Tower.PNG"), nullptr);

    // Every kind is shared the same way, each through its own loader.
    const std::vector<std::pair<eResourceType, std::string>> kinds = {
        {RESOURCE_FONT, "Fonts/Big.fnt"},
        {RESOURCE_SHADER, "FX/Glow.vsh"},
        {RESOURCE_SOUND, "Sounds/Boom.OGG"},
        {RESOURCE_MESH, "Meshes/Rock.mesh"},
        {RESOURCE_ANIMATION, "Anim/Walk.anim"}};
    // Each kind is fetched twice, first with mixed case and then with normaliseResourceName's
    // folded form, for example "sounds/boom.ogg". Both calls must give the same object, now with
    // two holders.
    for (const auto& [type, name] : kinds) {
        iResource* made = manager().getResource(type, name);
        EXPECT_EQ(made->getType(), type) << name;
        EXPECT_EQ(manager().getResource(type, normaliseResourceName(name)), made) << name;
        EXPECT_EQ(static_cast<cFakeResource*>(made)->refCount(), 2) << name;
    }
}

TEST_F(ResourceManager, TypedGettersReturnTheRegisteredClass)
{
    world.start();
    EXPECT_EQ(manager().getFont<cFakeResource>("f.fnt")->getType(), RESOURCE_FONT);
    EXPECT_EQ(manager().getShader<cFakeResource>("s.vsh")->getType(), RESOURCE_SHADER);
    EXPECT_EQ(manager().getSound<cFakeResource>("s.ogg")->getType(), RESOURCE_SOUND);
    EXPECT_EQ(manager().getMesh<cFakeResource>("m.mesh")->getType(), RESOURCE_MESH);
    EXPECT_EQ(manager().getAnimation<cFakeResource>("a.anim")->getType(), RESOURCE_ANIMATION);
}

TEST_F(ResourceManager, ANameCachedAsAnotherKindIsRefused)
{
    world.start();
    cFakeResource* picture = texture("shared.xml");
    // "SHARED.xml" folds to the key already cached as a texture. getXML throws instead of
    // replacing it, and the texture keeps its single holder.
    EXPECT_EQ(thrownText([&] { manager().getXML("SHARED.xml"); }), "Wrong resource type.");
    EXPECT_EQ(manager().findResource("shared.xml"), picture);
    EXPECT_EQ(picture->refCount(), 1);

    manager().getXML("doc.xml");
    // The refusal also works the other way: a texture request for a cached document's name throws
    // and leaves the document in place.
    EXPECT_EQ(thrownText([&] { texture("doc.xml"); }), "Wrong resource type.");
    EXPECT_EQ(manager().findResource("doc.xml")->getType(), RESOURCE_XML);
}

TEST_F(ResourceManager, ReleaseCountsDownAndDeletesAtTheLastHolder)
{
    world.start();
    cFakeResource* picture = texture("a.png");
    texture("A.png");
    // "A.PNG" folds to "a.png", so this drops one of the two holders; nothing is deleted while one
    // remains.
    manager().releaseResource("A.PNG");
    ASSERT_TRUE(cached("a.png"));
    EXPECT_EQ(picture->refCount(), 1);
    EXPECT_TRUE(world.journal.deleted.empty());

    // The last holder is gone: the resource is deleted and removed from the cache, and the manager
    // no longer knows the pointer.
    manager().releaseResource("a.png");
    EXPECT_EQ(world.journal.deleted, std::vector<std::string>{"a.png"});
    EXPECT_FALSE(cached("a.png"));
    EXPECT_EQ(thrownText([&] { manager().getResourceName(picture); }), "Unknown resource.");
    // Gone from the device resources too: a device reset touches nothing.
    manager().unloadAll();
    EXPECT_TRUE(world.journal.unloaded.empty());

    // Names that are not cached change nothing.
    manager().releaseResource("never.png");
    manager().detach("never.png");
    EXPECT_EQ(world.journal.deleted.size(), 1u);
}

TEST_F(ResourceManager, DocumentsCountTheirHoldersLikeEveryResource)
{
    world.writeData("ui/menu.xml", "<menu title=\"Play\"><button id=\"start\"/></menu>");
    world.start();
    cXML* first = manager().getXML("UI/Menu.xml");
    cXML* second = manager().getXML("ui/menu.xml");
    // All three spellings fold to "ui/menu.xml", so one document has three holders.
    cXML* third = manager().getXML("ui/MENU.xml");
    ASSERT_EQ(first, second);
    ASSERT_EQ(first, third);

    manager().releaseResource("ui/menu.xml");
    // releaseXml drops a holder by pointer and also sets the caller's pointer to null, which the
    // next line checks.
    releaseXml(second);
    EXPECT_EQ(second, nullptr);
    // The third holder still reads a whole document (AddressSanitizer watches).
    ASSERT_TRUE(cached("ui/menu.xml"));
    EXPECT_EQ(third->getAttribute("title"), u"Play");
    EXPECT_EQ(third->getChildCount(), 1u);

    // The name is folded before lookup, and this releases the third and last holder, removing the
    // document from the cache.
    releaseXmlByName("UI/menu.xml");
    EXPECT_FALSE(cached("ui/menu.xml"));
    // Releasing what is no longer cached, or a null pointer, does nothing.
    releaseXmlByName("ui/menu.xml");
    cXML* none = nullptr;
    releaseXml(none);
}

TEST_F(ResourceManager, AMissingDocumentIsAnEmptyCachedDocument)
{
    world.start();
    // A file that cannot be found still gives a non-null, empty document, cached under its folded
    // name like any other.
    cXML* missing = manager().getXML("no/such/file.xml");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getChildCount(), 0u);
    EXPECT_EQ(missing->getAttributeCount(), 0u);
    EXPECT_EQ(manager().getXML("No/Such/File.xml"), missing);
    EXPECT_EQ(missing->getName(), "no/such/file.xml");
}

TEST_F(ResourceManager, DetachedResourcesBelongToTheirHoldersOrArePurged)
{
    world.writeData("profile.xml", "<p v=\"1\"/>");
    world.start();
    cXML* held = manager().getXML("profile.xml");
    // detach takes the document out of the cache without deleting it. The next getXML therefore
    // reads the file again into a new object.
    manager().detach("PROFILE.xml");
    EXPECT_FALSE(cached("profile.xml"));
    cXML* fresh = manager().getXML("profile.xml");
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->getAttribute("v"), u"1");
    // The holder of the detached document still owns it and gives it back.
    EXPECT_EQ(held->getAttribute("v"), u"1");
    // The detached document is counted until it is given back. purgeUnused leaves it alone because
    // it still has a holder.
    EXPECT_EQ(manager().detachedCount(), 1u);
    manager().purgeUnused();
    EXPECT_EQ(held->getAttribute("v"), u"1");
    // Giving back the detached document's last holder deletes it. The fresh copy in the cache is
    // not affected.
    releaseXml(held);
    EXPECT_EQ(manager().detachedCount(), 0u);
    EXPECT_TRUE(cached("profile.xml"));

    // One that nobody held waits for the purge instead of leaking.
    texture("loose.png")->release();
    manager().detach("loose.png");
    EXPECT_EQ(manager().detachedCount(), 1u);
    manager().purgeUnused();
    EXPECT_EQ(manager().detachedCount(), 0u);
    EXPECT_EQ(world.journal.deleted, std::vector<std::string>{"loose.png"});

    // One whose holder never gives it back goes with the manager.
    texture("kept.png");
    manager().detach("kept.png");
    world.resources.reset();
    EXPECT_EQ(world.journal.deleted, (std::vector<std::string>{"loose.png", "kept.png"}));
}

TEST_F(ResourceManager, PurgeDeletesOnlyWhatNobodyHolds)
{
    world.start();
    cFakeResource* kept = texture("kept.png");
    texture("idle.png")->release();
    manager().getResource(RESOURCE_SOUND, "idle.ogg")->release();
    manager().deleteUnused();
    // Only resources without holders are deleted, in name order: "idle.ogg" sorts before
    // "idle.png", even though the texture was created first.
    EXPECT_EQ(world.journal.deleted, (std::vector<std::string>{"idle.ogg", "idle.png"}));
    EXPECT_EQ(manager().findResource("kept.png"), kept);
    std::set<std::string> names;
    // getLoadedNames fills the set with the names still cached.
    manager().getLoadedNames(names);
    EXPECT_EQ(names, std::set<std::string>{"kept.png"});
}

TEST_F(ResourceManager, LoaderRegistry)
{
    world.start();
    // Nothing registered for a kind: refused, nothing cached.
    manager().registerLoader(RESOURCE_FONT, {});
    EXPECT_EQ(thrownText([&] { manager().getResource(RESOURCE_FONT, "a.fnt"); }),
              "No loader for this resource type.");
    // RESOURCE_UNKNOWN is refused with the same message.
    EXPECT_EQ(thrownText([&] { manager().getResource(RESOURCE_UNKNOWN, "a.txt"); }),
              "No loader for this resource type.");
    EXPECT_FALSE(cached("a.fnt"));

    // A later registration replaces the earlier one.
    manager().registerLoader(RESOURCE_FONT, resTest::fakeLoader(RESOURCE_FONT, other));
    manager().getResource(RESOURCE_FONT, "a.fnt");
    EXPECT_EQ(other.made, std::vector<std::string>{"a.fnt"});

    // A loader that throws, or makes the wrong kind, leaves the cache unchanged.
    sResourceLoader failing;
    // The loader's exception reaches the caller unchanged; the manager does not convert it into
    // its own message.
    failing.make = [](const std::string&) -> iResource* { throw std::runtime_error("bad mesh"); };
    manager().registerLoader(RESOURCE_MESH, failing);
    EXPECT_THROW(manager().getResource(RESOURCE_MESH, "m.mesh"), std::runtime_error);
    // This loader is registered for meshes but makes a sound. The result is refused and deleted,
    // which `other.deleted` records, and nothing is cached.
    manager().registerLoader(RESOURCE_MESH, resTest::fakeLoader(RESOURCE_SOUND, other));
    EXPECT_EQ(thrownText([&] { manager().getResource(RESOURCE_MESH, "m.mesh"); }),
              "Wrong resource type.");
    EXPECT_FALSE(cached("m.mesh"));
    EXPECT_EQ(other.deleted, std::vector<std::string>{"m.mesh"});

    // Documents keep their own loader.
    manager().registerLoader(RESOURCE_XML, resTest::fakeLoader(RESOURCE_XML, other));
    EXPECT_NE(manager().getXML("d.xml"), nullptr);
    // other.made still lists only a.fnt and the refused m.mesh, so getXML never called the fake
    // loader registered for RESOURCE_XML.
    EXPECT_EQ(other.made.size(), 2u);
}

TEST_F(ResourceManager, LoadChoosesTheKindByExtension)
{
    world.start();
    struct sCase {
        const char* path;
        eResourceType type;
    };
    // The kind is chosen from the extension regardless of case ("Click.WAV"). A path with no
    // extension or an unknown one caches nothing.
    const sCase cases[] = {
        {"notes.txt", RESOURCE_UNKNOWN}, {"README", RESOURCE_UNKNOWN},
        {"Click.WAV", RESOURCE_SOUND},   {"a.dds", RESOURCE_TEXTURE},
        {"b.jng", RESOURCE_TEXTURE},     {"c.jpg", RESOURCE_TEXTURE},
        {"d.tga", RESOURCE_TEXTURE},     {"e.bmp", RESOURCE_TEXTURE},
        {"f.pvr", RESOURCE_TEXTURE},     {"g.fnt", RESOURCE_FONT},
        {"h.vsh", RESOURCE_SHADER},      {"i.mesh", RESOURCE_MESH},
        {"j.anim", RESOURCE_ANIMATION},  {"k.xml", RESOURCE_XML},
    };
    for (const sCase& c : cases) {
        manager().load(c.path);
        iResource* found = manager().findResource(normaliseResourceName(c.path));
        if (c.type == RESOURCE_UNKNOWN) {
            EXPECT_EQ(found, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_EQ(found->getType(), c.type) << c.path;
        // A resource cached by load keeps a holder.
        EXPECT_TRUE(found->isUsed()) << c.path;
    }
}

TEST_F(ResourceManager, DeviceResourcesAreReloadedAroundADeviceLoss)
{
    world.start();
    int hookCalls = 0;
    manager().setReloadHook([&] { ++hookCalls; });
    // Fonts and sounds are no device resources.
    manager().getResource(RESOURCE_FONT, "f.fnt");
    manager().getResource(RESOURCE_SOUND, "s.ogg");
    manager().reloadAll();
    EXPECT_EQ(hookCalls, 0);

    texture("t.png");
    manager().getResource(RESOURCE_SHADER, "s.vsh");
    manager().getResource(RESOURCE_MESH, "m.mesh");
    manager().unloadAll();
    // The three device resources are compared as a set, so their unload order is not pinned down.
    EXPECT_EQ(std::set<std::string>(world.journal.unloaded.begin(), world.journal.unloaded.end()),
              (std::set<std::string>{"t.png", "s.vsh", "m.mesh"}));
    // While a hook is set, reloadAll calls it once and reloads nothing itself, as the empty loaded
    // journal shows.
    manager().reloadAll();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_TRUE(world.journal.loaded.empty());

    manager().setReloadHook(nullptr);
    // With the hook cleared, reloadAll reloads all three device resources itself.
    manager().reloadAll();
    EXPECT_EQ(world.journal.loaded.size(), 3u);

    world.journal.unloaded.clear();
    world.journal.loaded.clear();
    // Only the texture is unloaded and reloaded; the shader and the mesh are untouched.
    manager().reloadTextures();
    EXPECT_EQ(world.journal.unloaded, std::vector<std::string>{"t.png"});
    EXPECT_EQ(world.journal.loaded, std::vector<std::string>{"t.png"});
}

TEST_F(ResourceManager, DeleteSoundsLeavesSoundsFromTheGetter)
{
    world.start();
    manager().getResource(RESOURCE_SOUND, "s.ogg");
    manager().deleteSounds();
    // A sound taken through getResource survives deleteSounds.
    EXPECT_TRUE(cached("s.ogg"));
}

TEST_F(ResourceManager, UrlsKeepTheirSpellingAndUseTheWebLoader)
{
    world.start();
    const std::string url = "https://Example.org/Img/Avatar.PNG?id=Ab";
    // Web addresses are not folded. They keep their spelling as the cache key and name, and go to
    // the web loader, as isWeb shows.
    cFakeResource* web = texture(url);
    EXPECT_TRUE(web->isWeb());
    EXPECT_EQ(web->getName(), url);
    EXPECT_EQ(world.journal.made, std::vector<std::string>{url});
    EXPECT_EQ(texture(url), web);
    // Another spelling is another address.
    EXPECT_NE(texture("https://example.org/img/avatar.png?id=ab"), web);
    manager().releaseResource(url);
    // Two releases for the two holders taken above; after the second, the entry leaves the cache.
    manager().releaseResource(url);
    EXPECT_FALSE(cached(url));
    EXPECT_EQ(normaliseResourceName("HTTP://A/B"), "HTTP://A/B");
    // Without the "://" after the scheme, a name starting with "Http" is folded like any other
    // path.
    EXPECT_EQ(normaliseResourceName("Http/B.PNG"), "http/b.png");
}

TEST_F(ResourceManager, DestructionDeletesEverythingInNameOrder)
{
    world.start();
    texture("c.png");
    texture("a.png");
    manager().getResource(RESOURCE_SOUND, "b.ogg")->release();
    world.resources.reset();
    // Destroying the manager deletes every cached resource in name order, whatever the creation
    // order or holder count.
    EXPECT_EQ(world.journal.deleted, (std::vector<std::string>{"a.png", "b.ogg", "c.png"}));
}

TEST_F(ResourceManager, OnlyOneManagerAtATime)
{
    world.start();
    // Constructing a second manager while one exists throws, and the registered instance stays the
    // first one.
    EXPECT_EQ(thrownText([] { cResourceManager second; }), "Object already exist.");
    EXPECT_EQ(iResourceManager::instance(), world.resources.get());
}

TEST_F(ResourceManager, AResourceDeletedByItsOwnerLeavesTheCache)
{
    world.start();
    cFakeResource* picture = texture("own.png");
    // Deleting a resource directly takes it off the cache and the device list, so a later
    // unloadAll touches nothing.
    delete picture;
    EXPECT_FALSE(cached("own.png"));
    manager().unloadAll();
    EXPECT_TRUE(world.journal.unloaded.empty());
}

TEST_F(ResourceManager, CrossFileCopiesReadTheirSourceThroughTheCache)
{
    world.writeData("base.xml", R"(<u hp="10"><gun r="5"/><gun r="6"/></u>)");
    // copy="Base.xml|" folds to base.xml, which is read through the cache. The copying element's
    // own hp wins, giving 20.
    world.writeData("units.xml", R"(<units><u copy="Base.xml|" hp="20"><gun r="7"/></u></units>)");
    world.start();
    cXML* units = manager().getXML("units.xml");
    cXML* unit = nullptr;
    ASSERT_TRUE(units->getChild("u", unit));
    EXPECT_EQ(unit->getAttribute("hp"), u"20");
    tXMLNodeList guns;
    unit->getChildren("gun", guns);
    ASSERT_EQ(guns.size(), 2u);
    // The copy's own gun replaces the source's first gun, while the source's second gun (r 6)
    // follows it.
    EXPECT_EQ(guns[0]->getAttribute("r"), u"7");
    EXPECT_EQ(guns[1]->getAttribute("r"), u"6");

    // The source stays cached without a holder, so a purge may free it.
    iResource* base = manager().findResource("base.xml");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->isUsed());
    // A second document copying from it finds the cached one.
    cXML* again = manager().getXML("base.xml");
    EXPECT_EQ(static_cast<iResource*>(again), base);
    releaseXml(again);
    EXPECT_EQ(manager().findResource("base.xml"), nullptr);
    releaseXml(units);
}

TEST_F(ResourceManager, CopiesThatCannotBeResolvedAreSkipped)
{
    world.writeData("a.xml", R"(<r><x copy="b.xml|" own="a"/></r>)");
    // a.xml and b.xml copy from each other in a cycle, and c.xml copies from a name cached as a
    // texture. Each copying element keeps only its own attributes.
    world.writeData("b.xml", R"(<r><y copy="a.xml|" own="b"/></r>)");
    world.writeData("c.xml", R"(<r><z copy="pic.png|" own="c"/></r>)");
    world.start();
    // Caching pic.png as a texture first means c.xml's copy source is not a document.
    texture("pic.png");
    cXML* a = manager().getXML("a.xml");
    cXML* x = nullptr;
    ASSERT_TRUE(a->getChild("x", x));
    EXPECT_EQ(x->getAttribute("own"), u"a");
    cXML* c = manager().getXML("c.xml");
    cXML* z = nullptr;
    ASSERT_TRUE(c->getChild("z", z));
    EXPECT_EQ(z->getAttribute("own"), u"c");
    EXPECT_EQ(z->getAttributeCount(), 1u);
}

TEST_F(ResourceManager, AFileMovedIntoTheUserFolderIsReadAnew)
{
    world.writeUser("incoming/next.xml", R"(<p v="new"/>)");
    world.start();
    // No profile.xml exists yet, so this is the empty cached document.
    cXML* stale = manager().getXML("profile.xml");
    EXPECT_EQ(stale->getAttributeCount(), 0u);
    world.files->moveFile(world.user + "incoming/next.xml", world.user + "profile.xml");
    // After the move, the same name gives a new document holding the moved content. The older one
    // stays valid until it is released below.
    cXML* fresh = manager().getXML("profile.xml");
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(fresh->getAttribute("v"), u"new");
    releaseXml(stale);
}
