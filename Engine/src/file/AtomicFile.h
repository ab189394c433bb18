// A save that cannot leave a half-written file behind. The content goes to a
// hidden temporary file in the target's folder; closing flushes it to the
// device and renames it over the target, so the target holds either the whole
// old content or the whole new one. A failed write, a failed flush or a close
// during exception unwinding throws the temporary file away and leaves the
// target as it was. Dot-named temporaries are never indexed, so one left by a
// crash stays invisible to the game. Every failure is noted with its cause
// (file/SaveFailure.h) for whoever tells the player.
#pragma once

#include "file/RealFile.h"

#include <functional>
#include <string>

namespace Engine
{

class cAtomicFile : public iFile
{
  public:
    enum class eStart {
        empty,       // new content; a new target appears only by the rename
        copyOfTarget // rewriting in place: starts with the target's content
    };

    // Throws cNarrowString "Can't open file \"<target>\"." when the temporary
    // file cannot be made or, for copyOfTarget, the target cannot be read.
    cAtomicFile(const std::string& targetPath, eStart start);
    ~cAtomicFile() override;

    int getSize() override { return m_temp.getSize(); }
    int seek(int offset, int origin) override { return m_temp.seek(offset, origin); }
    int read(void* buffer, int count) override { return m_temp.read(buffer, count); }
    int write(const void* buffer, int count) override;
    // Commits the new content, or drops it after a failure (see above).
    void close() override;

    // True once close has replaced the target.
    bool isCommitted() const { return m_committed; }
    // Run once close has replaced the target (never after a failure): where
    // a new file becomes known to others.
    void setOnCommit(std::function<void()> onCommit) { m_onCommit = std::move(onCommit); }

    // The steps of a save, each told once it is done: the temporary file
    // made (and filled with the target's content when it starts from it), a
    // write into it, its flush to the device, its rename over the target, and
    // the flush of the target's folder.
    enum class eStep { opened, written, flushed, renamed, folderFlushed };
    using tStepListener = std::function<void(eStep step, const std::string& target)>;
    // Hears every step of every save from now on, with the target's path;
    // null (the default) for none. The kill tests stop their process at each
    // step in turn, so that every moment of a save is proven, whatever the
    // machine's load makes of its timing.
    static void setStepListener(tStepListener listener);

    // Deletes the temporary files (".<name>.XXXXXX") that saves cut short
    // left in the folder and its subfolders, one log line each; returns how
    // many went. Links are not followed.
    static int removeLeftovers(const std::string& folder);

  private:
    void told(eStep step) const;

    std::string m_target;
    std::string m_tempPath;
    std::function<void()> m_onCommit;
    cRealFile m_temp;
    int m_exceptionsAtOpen;
    bool m_open = true;
    bool m_failed = false;
    // The system's error number of the write that failed.
    int m_error = 0;
    bool m_committed = false;
};

} // namespace Engine
