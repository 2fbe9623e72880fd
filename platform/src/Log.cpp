/*
 * Routes each log line to one sink shared by the process, or to stderr while that sink is empty.
 * LogCapture installs itself as the sink and restores the previous one when destroyed, so nested
 * captures must end in reverse order.
 */
#include <cstdio>
#include <pf/Log.h>
#include <utility>

namespace pf {

namespace {
LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}
} // namespace

LogSink setLogSink(LogSink sink)
{
    return std::exchange(currentSink(), std::move(sink));
}

void logLine(std::string_view line)
{
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogCapture::LogCapture()
    : m_previous(setLogSink([this](std::string_view line) { m_lines.emplace_back(line); }))
{
}

LogCapture::~LogCapture()
{
    setLogSink(std::move(m_previous));
}

} // namespace pf
