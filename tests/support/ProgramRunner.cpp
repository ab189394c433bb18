/*
 * Runs the game, or any other program, as a child process whose standard output and error both go
 * to one file. A cProgramRunner owns a fresh temporary folder or shares another's, and builds the
 * game's command line with a per-user folder inside it. It also filters the inherited environment,
 * then keeps the child's pid so that wait() can poll it against a deadline and the destructor can
 * kill a child that was never waited for. The free helpers build headless arguments and pick
 * events and frame numbers out of trace text.
 */
#include "support/ProgramRunner.h"
#include "support/BuildPaths.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The process's environment, passed on unchanged by runProgram and filtered by start.
extern char** environ;

namespace zdtest
{
namespace
{

// Starts the program (the first string) with both output streams going to the
// file; -1 when it could not be started.
pid_t spawnWithOutput(std::vector<std::string> argv, const std::string& outputPath,
                      char* const* environment)
{
    // argv is taken by value so that data() gives writable pointers into strings that outlive the
    // spawn; the list ends with nullptr, as exec requires.
    std::vector<char*> raw;
    for (std::string& arg : argv)
        raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the file (created 0600, truncated) and 2 is made a copy of it, so
    // both streams land in one file in write order.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so raw[0] must be a path to the program.
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environment) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

cProgramRunner::cProgramRunner()
{
    // mkdtemp fills in the six X characters in place and creates the folder; the destructor
    // removes it with everything in it.
    char pattern[] = "/tmp/zirudorave-run-XXXXXX";
    m_folder = mkdtemp(pattern);
    m_ownsFolder = true;
}

// It does not own the folder, so destruction leaves it for the runner that made it.
cProgramRunner::cProgramRunner(const std::string& folder) : m_folder(folder) {}

cProgramRunner::~cProgramRunner()
{
    // A child that was started but not waited for is killed and reaped here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_ownsFolder) {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void cProgramRunner::start(const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {zdtest::gameProgram(), "--user-dir", m_folder + "/user"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The counter is shared by every runner in the process, so each run writes its own file (the
    // third run anywhere writes output-3.txt); output() reads only the latest.
    static int runs = 0;
    m_outputPath = m_folder + "/output-" + std::to_string(++runs) + ".txt";
    // The game speaks the desktop's language: whatever the tester's locale,
    // a run is English unless the test names another language.
    const char* const languageNames[] = {"LC_ALL=", "LC_MESSAGES=", "LANG="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', e.g. "LANG=", so "LANGUAGE=..." does not match it; an entry
        // without '=' gives an empty name, which any extra entry matches.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool overridden = false;
        for (const std::string& extra : m_environment)
            overridden = overridden || extra.compare(0, name.size(), name) == 0;
        for (const char* language : languageNames)
            overridden = overridden || name == language;
        // An inherited entry is dropped when an extra entry sets the same name; the three language
        // variables are always dropped.
        if (!overridden)
            environment.push_back(text);
    }
    bool languageChosen = false;
    for (const std::string& extra : m_environment)
        languageChosen = languageChosen || extra.rfind("LANG=", 0) == 0;
    // Only an extra LANG stops the default; LC_ALL or LC_MESSAGES given as extras are added
    // alongside it.
    if (!languageChosen)
        environment.push_back("LANG=C.UTF-8");
    environment.insert(environment.end(), m_environment.begin(), m_environment.end());
    std::vector<char*> rawEnvironment;
    for (std::string& entry : environment)
        rawEnvironment.push_back(entry.data());
    rawEnvironment.push_back(nullptr);
    // On a failed spawn m_pid stays -1, and wait() then returns -1.
    m_pid = spawnWithOutput(std::move(argv), m_outputPath, rawEnvironment.data());
}

void cProgramRunner::stop(int signal)
{
    // It only sends the signal; wait() must still reap the child.
    if (m_pid > 0)
        kill(m_pid, signal);
}

int cProgramRunner::wait()
{
    // With no child (never started, failed, or already waited for) it returns -1.
    if (m_pid <= 0)
        return -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kProgramTimeoutSeconds);
    int status = 0;
    rusage usage{};
    // WNOHANG returns 0 while the child runs; the loop polls every 5 ms until the deadline.
    while (wait4(m_pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // On time-out the child is killed and reaped, and the peak memory stays that of the
            // previous run.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    m_peakMemoryKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int cProgramRunner::runWithEnvironment(const std::vector<std::string>& environment,
                                       const std::vector<std::string>& args)
{
    // start reads m_environment; clearing it keeps later runs free of these entries.
    m_environment = environment;
    const int code = run(args);
    m_environment.clear();
    return code;
}

int cProgramRunner::run(const std::vector<std::string>& args)
{
    start(args);
    return wait();
}

std::string cProgramRunner::output() const
{
    return readFile(m_outputPath);
}

std::string cProgramRunner::writeFile(const std::string& name, const std::string& content) const
{
    const std::string file = path(name);
    // Any file of that name is overwritten.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> headlessArgs(const cProgramRunner& run, const std::string& frames,
                                      const std::string& trace, const std::string& script,
                                      const std::string& fixedDt, const std::string& seed)
{
    std::vector<std::string> args = {"--headless", "--frames", frames, "--fixed-dt", fixedDt};
    if (!seed.empty())
        args.insert(args.end(), {"--seed", seed});
    // input.txt is rewritten on every call, replacing the previous script.
    args.insert(args.end(), {"--input", run.writeFile("input.txt", script)});
    if (!trace.empty())
        args.insert(args.end(), {"--trace", trace});
    args.insert(args.end(), {"--user-dir", run.path("user")});
    return args;
}

int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& outputPath)
{
    // Unlike cProgramRunner, it uses no folder, does not filter the environment and records no
    // memory.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = spawnWithOutput(std::move(argv), outputPath, environ);
    if (pid < 0)
        return -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kProgramTimeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> traceEvents(const std::string& trace,
                                     const std::vector<std::string>& kinds)
{
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // A line reads "frame\tkind\ttext": "12\tspawn\tgoblin" with the kind "spawn" gives
        // "spawn\tgoblin". The trailing tab keeps "spawn" from matching "spawned", and a kind
        // listed twice adds the line twice.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string rest = line.substr(tab + 1);
        for (const std::string& kind : kinds)
            if (rest.rfind(kind + "\t", 0) == 0)
                out.push_back(rest);
    }
    return out;
}

int traceFrameOf(const std::string& trace, const std::string& text)
{
    const size_t at = trace.find(text);
    if (at == std::string::npos)
        return -1;
    // The frame is the number at the start of the line that holds the match: in
    // "3\tx\n17\thit\tboss", "boss" gives 17. stoi throws when that line does not start with a
    // number.
    const size_t start = trace.rfind('\n', at);
    return std::stoi(trace.substr(start == std::string::npos ? 0 : start + 1));
}

} // namespace zdtest
