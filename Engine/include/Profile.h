// The player-profile store: the list of named profiles with their IDs (the
// index "profiles.xml"), and the typed named values of the profile in use (its
// value file "<ID text>.xml"). Every file of a profile is named by its ID text,
// never by the player's name, and lies in the profiles folder below the
// per-user root.
//
// Nothing the player owns may be lost: every file is replaced whole through
// the file manager's enciphered, all-or-nothing write; a backup is refreshed
// only from a file that reads back as valid; a damaged value file is set aside
// before anything replaces it; an unreadable index is recovered from its
// backup and from the value files on disk, and IDs are never given twice.
#pragma once

#include "Singleton.h"
#include "file/SaveFailure.h"
#include "math/Color.h"
#include "math/Vector2.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class cXML;

// One typed map of profile values, ordered by the key's bytes (unsigned), so
// "Zeta" sorts before "alpha" and "a" before "ab".
template <typename T> using tProfileValues = std::map<std::string, T>;

// The thirteen typed value maps, in the order the value file lists them. They
// are program-wide: they exist whether or not a profile object does, and hold
// the values of one profile at a time.
struct sProfileValueMaps {
    tProfileValues<float> floats;            // "Float"
    tProfileValues<double> doubles;          // "Double"
    tProfileValues<int32_t> ints;            // "Int"
    tProfileValues<uint32_t> uints;          // "UInt"
    tProfileValues<int32_t> longs;           // "Long"
    tProfileValues<uint32_t> ulongs;         // "ULong"
    tProfileValues<int64_t> longLongs;       // "LongLong"
    tProfileValues<cColor> colors;           // "DXColor"
    tProfileValues<bool> bools;              // "Bool"
    tProfileValues<uint16_t> uint16s;        // "UInt16"
    tProfileValues<cVector2> vector2s;       // "Vector2"
    tProfileValues<std::string> strings;     // "String", UTF-8
    tProfileValues<std::u16string> wstrings; // "WString", UTF-16
};

extern sProfileValueMaps profileValueMaps;

class cProfile : public cSingleton<cProfile>
{
  public:
    // Class-wide hooks, null until the player state sets them.
    using tHook = void (*)();
    // Runs when a profile object starts (before loading) and when a new
    // profile is created: fills the maps with a new profile's defaults.
    static inline tHook newProfileHook = nullptr;
    // Runs when the current profile's value file is damaged and no backup of
    // it can be read either.
    static inline tHook damagedProfileHook = nullptr;
    // Runs at the end of every construction, after the values are loaded; the
    // achievements system synchronises its progress with the values here.
    static inline tHook loadedProfileHook = nullptr;

    // Constructs the profile object for the named profile (UTF-8), creating
    // the profile when the index does not hold the name, and loads its
    // values. A second object while one exists throws "Object already exist.".
    explicit cProfile(const char* name);
    explicit cProfile(const std::u16string& name);
    // Saves the index and the current profile unless the object was deleted
    // from, saving was disabled or it was built without a name; then empties
    // the maps. A failed save is logged, never thrown.
    ~cProfile() override;

    cProfile(const cProfile&) = delete;
    cProfile& operator=(const cProfile&) = delete;

    // Only the destructor looks at this flag; save() writes whatever it says.
    virtual bool isSaveDisabled() const { return m_saveDisabled; }
    virtual void setSaveDisabled(const bool& disabled) { m_saveDisabled = disabled; }

    // Writes the index and the current profile's value file. After
    // deleteProfile only the index is written: the values in memory belong to
    // the profile that was loaded, not to the one now current. False (and the
    // previous files kept) when a file could not be written.
    bool save();
    // Why the last save failed; none after a save that landed.
    eSaveFailure getSaveFailure() const { return m_saveFailure; }
    // Removes the named profile from the index and deletes all its files; the
    // first remaining name (or none) becomes current. Unknown names are
    // ignored. The object is to be replaced afterwards.
    void deleteProfile(const char* name);
    // Appends every profile name in index order.
    void getProfileNames(std::vector<std::string>& out) const;
    // The current profile's ID text; throws the C string "ProfileID error."
    // when the current name is not in the index.
    std::string getCurrentProfileId() const;
    // The profiles folder, the ID text and ".xml"; throws as above.
    std::string getFilePath() const;

    const std::string& getName() const { return m_name; }
    const std::map<std::string, uint32_t>& getHeaders() const { return m_headers; }
    size_t getProfileCount() const { return m_headers.size(); }
    uint32_t getNextId() const { return m_nextId; }

    // Writes the current profile's value file, after refreshing its backup
    // from the previous file when that file reads back as valid. Does nothing
    // without a current profile. Throws when the file cannot be written.
    void writeProfile();
    // Empties all thirteen maps.
    static void clearValues();
    // Stores one value read from a value file. Unknown type tags are skipped;
    // a value text that holds no value of the type stores the type's zero.
    static void setValueByTypeName(const std::string& type, const std::string& key,
                                   const std::string& text);
    static void setString(const std::string& key, const std::string& value);
    // The value file's text for the maps as they are now.
    static std::string buildValueText();

    // The folder the profile files lie in, relative to the per-user root:
    // the constant "profiles" of section "game", lower-cased, ending in "/"
    // (empty when the constant is missing).
    static std::string getProfilesFolder();
    static bool indexExists();
    static bool backupIndexExists();
    // The current user the index (or, when asked, its backup) names. The
    // flags, when given, receive whether the index parsed and whether the
    // user's value file exists; they keep the caller's values when there is
    // no index.
    static std::string readCurrentUser(bool* indexReadOk, bool* valueFileExists,
                                       const bool& useBackup);
    // The profile to open when neither the index nor its backup can be read
    // (each missing or damaged): of the profiles loading finds again in the
    // value files, the one written last whose values can be read, under the
    // name loading lists it by; empty when there is none, or when either
    // index can be read.
    static std::string readRecoveredUser();
    // The ID in decimal, zero-filled to at least 8 digits.
    static std::string formatProfileId(uint32_t id);

  private:
    void load();
    void readIndex(const cXML& root);
    bool readIndexBackup();
    void scanProfileFolder(bool addUnlisted);
    void createProfile();
    void writeIndex();
    void readValues();
    void writeNameRecord() const;
    uint32_t takeNewId();

    bool m_nowPlaying = false;
    std::string m_currentUser;
    std::string m_name;
    uint32_t m_nextId = 1;
    std::map<std::string, uint32_t> m_headers;
    bool m_indexDirty = false;
    bool m_deleted = false;
    bool m_saveDisabled = false;
    eSaveFailure m_saveFailure = eSaveFailure::none;
    // Set once load has run for a non-empty name: an object built without a
    // name read nothing and must write nothing, or it would empty the index.
    bool m_loaded = false;
    // Every ID found in a file name of the profiles folder at load time; new
    // IDs stay clear of them even when the index forgot them.
    std::set<uint32_t> m_idsOnDisk;
};

} // namespace Engine
