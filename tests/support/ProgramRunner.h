// Starts the game program in a private per-user folder and collects its output.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace zdtest
{

// How long one run of a program may take before it counts as hung, the same
// for every run. It is no measure of the program's speed: runs that take
// seconds on an idle machine take minutes beside a full test suite and other
// load (the longest, four thousand frames drawn in software under the
// sanitizers, about 100 s), and only a run that never ends comes near it. It
// stays below ctest's time-out of a test (tests/CMakeLists.txt), so a hung
// run fails its test with the run's output.
inline constexpr int kProgramTimeoutSeconds = 900;

class cProgramRunner
{
  public:
    // A fresh temporary folder, used as the program's per-user folder.
    cProgramRunner();
    // Shares another runner's folder (same installation, same user).
    explicit cProgramRunner(const std::string& folder);
    ~cProgramRunner();

    // Runs to the end; returns the exit code (-1 on a signal or time-out).
    int run(const std::vector<std::string>& args);
    void start(const std::vector<std::string>& args);
    // Runs with extra environment entries ("NAME=value") on top of this process's.
    int runWithEnvironment(const std::vector<std::string>& environment,
                           const std::vector<std::string>& args);
    void stop(int signal);
    int wait();

    std::string output() const;
    // The largest resident memory of the last run that ended, in kilobytes.
    long peakMemoryKb() const { return m_peakMemoryKb; }
    const std::string& folder() const { return m_folder; }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    std::string writeFile(const std::string& name, const std::string& content) const;

  private:
    std::string m_folder;
    std::string m_outputPath;
    std::vector<std::string> m_environment;
    bool m_ownsFolder = false;
    pid_t m_pid = -1;
    long m_peakMemoryKb = 0;
};

std::string readFile(const std::string& path);

// The arguments of a headless scripted run with its per-user folder "user" in
// the runner's folder: the script is written there as "input.txt"; without a
// trace path there is no trace, without a seed the program picks its own.
std::vector<std::string> headlessArgs(const cProgramRunner& run, const std::string& frames,
                                      const std::string& trace, const std::string& script,
                                      const std::string& fixedDt = "0.016",
                                      const std::string& seed = "5");

// Runs any program with these arguments, its output (both streams) going to a
// file. Returns the exit code, -1 on a signal or after the time-out.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& outputPath);

// "kind\ttext" of the trace lines of these kinds, in order, frames left out.
std::vector<std::string> traceEvents(const std::string& trace,
                                     const std::vector<std::string>& kinds);

// The frame of the first trace line holding the text; -1 without one.
int traceFrameOf(const std::string& trace, const std::string& text);

} // namespace zdtest
