#pragma once

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe at the path, for code that must never wait on one. No writer ever comes, so code
// that opens it to read would wait for ever; once it has waited a while the pipe's watch opens the
// writing end and closes it again, so that the code reads an empty pipe and goes on rather than hang
// the test. waitedOn() tells whether the watch had to.
class NamedPipe {
public:
    explicit NamedPipe(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(2))
        : m_path(std::move(path))
        , m_patience(patience)
        , m_made(::mkfifo(m_path.c_str(), 0644) == 0)
        , m_watch([this] { watch(); })
    {
    }
    ~NamedPipe() { stopWatching(); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& path() const { return m_path; }
    bool made() const { return m_made; }
    // Stops the watch and answers whether anything waited on the pipe.
    bool waitedOn()
    {
        stopWatching();
        return m_released;
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_stop.wait_for(lock, m_patience, [this] { return m_stopping; }))
            return;
        while (!m_stopping) {
            // Opening the writing end without waiting succeeds only while a reader has it open.
            int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
                m_released = true;
            }
            m_stop.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; });
        }
    }
    void stopWatching()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }

    std::string m_path;
    std::chrono::milliseconds m_patience;
    bool m_made;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping{false};
    bool m_released{false};
    std::thread m_watch;
};
