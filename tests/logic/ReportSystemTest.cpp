/*
 * Tests how cReportSystem fans analytics events out to named delegates. Each event reaches every
 * delegate in name order, and each delegate reads the parameter list from its start. Every event
 * also lands in the trace file under the "analytics" tag. cRecordingDelegate stands in for a back
 * end and writes each call into one journal shared by all recorders, so the order across delegates
 * is visible. The recorders are declared before the report system and outlive it, and their
 * destructors add a "deleted" line to the journal.
 */
#include <gtest/gtest.h>

#include "GlobalTables.h"
#include "ReportSystem.h"
#include "Trace.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace
{

// Records what reaches it into a journal shared by all recorders, reading the
// parameter lists as any back end would: pairs until a null key or value.
class cRecordingDelegate : public cLogReportDelegate
{
  public:
    cRecordingDelegate(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal)
    {
    }
    ~cRecordingDelegate() override { m_journal.push_back(m_name + " deleted"); }

    void logEvent(const char* event) override { m_journal.push_back(m_name + ":" + event); }
    // Reads key and value pointers from the list until a null key or a null value. A null value
    // ends the pairs just as a null key does, so a pair with a missing value is dropped whole.
    void logEventWithParams(const char* event, va_list* params) override
    {
        std::string line = m_name + ":" + event;
        for (;;) {
            const char* key = va_arg(*params, const char*);
            if (key == nullptr)
                break;
            const char* value = va_arg(*params, const char*);
            if (value == nullptr)
                break;
            line += std::string(" ") + key + "=" + value;
        }
        m_journal.push_back(line);
    }

  private:
    std::string m_name;
    // A reference to the journal the test owns, so the journal must outlive the recorder.
    std::vector<std::string>& m_journal;
};

} // namespace

TEST(ReportSystem, DelegatesHearEventsInNameOrder)
{
    std::vector<std::string> journal;
    cRecordingDelegate b("b", journal);
    cRecordingDelegate a("a", journal);
    cRecordingDelegate m("m", journal);
    {
        cReportSystem reports;
        reports.addDelegate("b", &b);
        reports.addDelegate("a", &a);
        reports.addDelegate("m", &m);
        // The recorders were registered as b, a, m, but the journal shows a, b, m, so calls follow
        // name order rather than registration.
        reports.logEvent("go_to_batle");
    }
    // The log report delegate ("log_report_delegate") sits between a, b and m
    // but records nothing; the report system deletes none of the recorders.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:go_to_batle", "b:go_to_batle", "m:go_to_batle"}));
}

TEST(ReportSystem, ATakenNameKeepsItsDelegate)
{
    std::vector<std::string> journal;
    cRecordingDelegate first("first", journal);
    cRecordingDelegate second("second", journal);
    cRecordingDelegate intruder("intruder", journal);
    cReportSystem reports;
    reports.addDelegate("x", &first);
    // A second add under a taken name is ignored, and so is an add under the log report delegate's
    // own name, leaving only "first" to hear the event.
    reports.addDelegate("x", &second);
    reports.addDelegate(logReportDelegateName, &intruder);
    reports.logEvent("e");
    EXPECT_EQ(journal, (std::vector<std::string>{"first:e"}));
}

TEST(ReportSystem, EveryDelegateReadsTheParametersFromTheStart)
{
    std::vector<std::string> journal;
    cRecordingDelegate one("one", journal);
    cRecordingDelegate two("two", journal);
    cReportSystem reports;
    reports.addDelegate("one", &one);
    reports.addDelegate("two", &two);
    reports.logEventWithParams("play_mission", "world", "w1", "mission", "m3", nullptr);
    reports.logEventWithParams("no_params", nullptr);
    // The null key is cast to const char* so that va_arg reads a pointer. Reading stops there, and
    // "never" and "read" are not reached.
    reports.logEventWithParams("cut", "key", static_cast<const char*>(nullptr), "never", "read",
                               nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "one:play_mission world=w1 mission=m3",
                           "two:play_mission world=w1 mission=m3",
                           "one:no_params",
                           "two:no_params",
                           "one:cut",
                           "two:cut",
                       }));
}

TEST(ReportSystem, EventsGoToTheTrace)
{
    // The process id in the file name keeps concurrent test runs from sharing one trace file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("zd-report-trace-" + std::to_string(getpid()) + ".txt");
    ASSERT_TRUE(traceOpen(path.string()));
    {
        cReportSystem reports;
        reports.logEvent("mail_support");
        reports.logEventWithParams("build_tower", "tower_type", "2", "cell", "14", nullptr);
    }
    traceClose();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find('\t') + 1));
    std::filesystem::remove(path);
    EXPECT_EQ(lines, (std::vector<std::string>{"analytics\tmail_support",
                                               "analytics\tbuild_tower tower_type=2 cell=14"}));
}

TEST(ReportSystem, LogReportDelegateIsEnabledAndTheEngineOwnsThePointer)
{
    cLogReportDelegate quiet;
    EXPECT_TRUE(quiet.isEnabled());
    cReportSystem reports;
    for (int i = 0; i < 100; ++i)
        reports.logEventWithParams("event", "k", "v", nullptr);
    // Constructing a report system on the stack leaves the global pointer unset.
    EXPECT_EQ(g_reportSystem, nullptr);
}
