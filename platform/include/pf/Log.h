#pragma once

#include <functional>
#include <pf/Format.h>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Where log lines go: standard error unless a sink is installed (tests capture lines this way).
using LogSink = std::function<void(std::string_view line)>;

// Installs a sink and answers the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink);
void logLine(std::string_view line);

// Logs a printf-style message (with %@ for objects) as one line.
template <class... Args> void log(std::string_view format, const Args&... arguments)
{
    logLine(pf::format(format, arguments...));
}

// Collects the lines logged while it lives, for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    LogSink m_previous;
};

} // namespace pf
