// The game's named sounds. Game code never names sound files: it asks for a
// sound by a short name ("build_tower", "meteor", ...). Each name stands for a
// group of files read from sounds/soundmanager.xml; the group picks the file
// to play (in turn or at random), rests for its timeout between starts, limits
// how many of its sounds play at once, and owns the handles it started.
//
// The file: the top element holds "sounds"; each child of it defines a name
// with the attributes "name", "soundfile" (optional), "random" (non-zero:
// random choice), "timeout" (seconds) and "max_count" (0: no limit, sounds
// are fire-and-forget); each child of an entry adds one more "soundfile".
#pragma once

#include "Singleton.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
class cResource;
class cSoundResource;
class cXML;
struct sSoundHandle;
} // namespace Engine

class cGameSoundManager : public Engine::cSingleton<cGameSoundManager>
{
  public:
    static constexpr const char* kTablePath = "sounds/soundmanager.xml";

    // Reads the table file; a missing file leaves the table empty.
    explicit cGameSoundManager(const std::string& path = kTablePath);
    explicit cGameSoundManager(const Engine::cXML& document);
    ~cGameSoundManager() override;

    // Null when the name is unknown, when the group rests or is full, for
    // fire-and-forget groups, and while the sound output is silent. The handle
    // stays owned by the table: use it only to stop the sound.
    Engine::sSoundHandle* play(const std::string& name, bool loop);
    void stop(Engine::sSoundHandle* handle);
    bool isDefined(const std::string& name) const;
    bool hasSound(const std::string& name) const { return isDefined(name); }
    // Once per frame with the frame time: rests run down, ended sounds are
    // let go, and once the sound output is open one file not yet read is
    // read ahead of its first play.
    void update(float dt);

  private:
    struct sSoundGroup {
        float m_timeout = 0.0f;
        float m_timeLeft = 0.0f;
        int m_maxCount = 0;
        bool m_random = false;
        unsigned m_nextIndex = 0;
        std::vector<Engine::cSoundResource*> m_resources;
        std::vector<Engine::sSoundHandle*> m_playing;
    };

    void load(const Engine::cXML& document);
    void addFile(sSoundGroup& group, const std::u16string& file);

    std::map<std::string, std::unique_ptr<sSoundGroup>> m_sounds;
    // Where the names come from, and the unknown names already reported:
    // a name the table lacks is reported once, not at every play.
    std::string m_source;
    std::set<std::string> m_reportedNames;
    // Every group's files in table order, and how many of them were read ahead.
    std::vector<Engine::cSoundResource*> m_files;
    size_t m_filesRead = 0;
};
