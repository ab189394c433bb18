// A report delegate that keeps each analytics event sent with parameters as
// "event key=value ...", in order, for tests of what a screen reports.
#pragma once

#include "ReportSystem.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace zdtest
{

class cRecordedReports : public Engine::cLogReportDelegate
{
  public:
    void logEventWithParams(const char* event, va_list* params) override
    {
        std::string line = event;
        for (;;) {
            const char* key = va_arg(*params, const char*);
            if (key == nullptr)
                break;
            const char* value = va_arg(*params, const char*);
            if (value == nullptr)
                break;
            line += std::string(" ") + key + "=" + value;
        }
        lines.push_back(line);
    }

    std::vector<std::string> lines;
};

} // namespace zdtest
