/*
 * Passes mail messages to named transports and implements one that runs a sendmail program. Ports
 * are factories in a process-wide map, and lookUp calls one to get a transport. A ZAMailSpeaker
 * forwards each call to its port, while ZAMailDrafts keeps numbered messages that are filled field
 * by field and then submitted; ZASendmailTransport has the submit step that runs the program. The
 * calls go in order: open a draft, set its fields, deliver it, with 0 meaning success.
 */
#include <ZeltShell/ZAMailSpeaker.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pf/Format.h>
#include <pf/Log.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A function-local static exists before its first use, even when another file registers a port
// during start-up. std::less<> lets find take a string_view without building a string.
std::map<std::string, ZAMailTransport::Port, std::less<>>& ports()
{
    static std::map<std::string, ZAMailTransport::Port, std::less<>> registered;
    return registered;
}

// A header value on one line, so that no text can add header lines of its own.
std::string headerValue(std::string_view value)
{
    std::string line(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

} // namespace

// Ports

void ZAMailTransport::registerPort(std::string name, Port port)
{
    ports()[std::move(name)] = std::move(port);
}

void ZAMailTransport::removePort(std::string_view name)
{
    if (auto found = ports().find(name); found != ports().end())
        ports().erase(found);
}

// Runs the registered factory on each call; an unknown name gives null.
pf::Ref<ZAMailTransport> ZAMailTransport::lookUp(std::string_view name)
{
    auto found = ports().find(name);
    return found == ports().end() ? nullptr : found->second();
}

// The speaker

int ZAMailSpeaker::openSend()
{
    // Without a port the answer is -1, here and in the calls below; otherwise it is the port's
    // own.
    return m_port ? m_port->openSend() : -1;
}
int ZAMailSpeaker::setTo(std::string_view value)
{
    return m_port ? m_port->setTo(value) : -1;
}
int ZAMailSpeaker::setSubject(std::string_view value)
{
    return m_port ? m_port->setSubject(value) : -1;
}
int ZAMailSpeaker::setCc(std::string_view value)
{
    return m_port ? m_port->setCc(value) : -1;
}
int ZAMailSpeaker::setBody(std::string_view value)
{
    return m_port ? m_port->setBody(value) : -1;
}
int ZAMailSpeaker::deliver()
{
    return m_port ? m_port->deliver() : -1;
}
int ZAMailSpeaker::openSend(int* window)
{
    return m_port ? m_port->openSend(window) : -1;
}
int ZAMailSpeaker::setTo(std::string_view value, int window)
{
    return m_port ? m_port->setTo(value, window) : -1;
}
int ZAMailSpeaker::setSubject(std::string_view value, int window)
{
    return m_port ? m_port->setSubject(value, window) : -1;
}
int ZAMailSpeaker::setCc(std::string_view value, int window)
{
    return m_port ? m_port->setCc(value, window) : -1;
}
int ZAMailSpeaker::setBody(std::string_view value, int window)
{
    return m_port ? m_port->setBody(value, window) : -1;
}
int ZAMailSpeaker::deliver(int window)
{
    return m_port ? m_port->deliver(window) : -1;
}

// Drafts

int ZAMailDrafts::opened()
{
    if (!canOpen())
        return 0;
    // With two drafts held the next is number 3, and 0 stays free to mean refusal. Numbers are
    // unique only while drafts remain in the map after delivery.
    m_latest = static_cast<int>(m_messages.size()) + 1;
    m_messages[m_latest];
    return m_latest;
}

int ZAMailDrafts::openSend()
{
    heard("openSend");
    return opened() ? 0 : 1;
}

// The draft's number goes out through window; a null window still opens the draft.
int ZAMailDrafts::openSend(int* window)
{
    heard("openSend:");
    int made = opened();
    if (!made)
        return 1;
    if (window)
        *window = made;
    return 0;
}

// The one setter behind those below: the member pointer picks the field, and no window number
// means the latest draft. Before a draft is opened, or for an unknown number, it answers 1.
int ZAMailDrafts::set(std::string ZAMailMessage::*field, std::string_view name, std::string_view value,
    std::optional<int> window)
{
    heard(window ? pf::format("%s %s %d", name, value, *window) : pf::format("%s %s", name, value));
    auto found = m_messages.find(window.value_or(m_latest));
    if (found == m_messages.end())
        return 1;
    found->second.*field = std::string(value);
    return 0;
}

int ZAMailDrafts::setTo(std::string_view value)
{
    return set(&ZAMailMessage::to, "setTo:", value, std::nullopt);
}
int ZAMailDrafts::setSubject(std::string_view value)
{
    return set(&ZAMailMessage::subject, "setSubject:", value, std::nullopt);
}
int ZAMailDrafts::setCc(std::string_view value)
{
    return set(&ZAMailMessage::cc, "setCc:", value, std::nullopt);
}
int ZAMailDrafts::setBody(std::string_view value)
{
    return set(&ZAMailMessage::body, "setBody:", value, std::nullopt);
}
int ZAMailDrafts::setTo(std::string_view value, int window)
{
    return set(&ZAMailMessage::to, "setTo:inWindow:", value, window);
}
int ZAMailDrafts::setSubject(std::string_view value, int window)
{
    return set(&ZAMailMessage::subject, "setSubject:inWindow:", value, window);
}
int ZAMailDrafts::setCc(std::string_view value, int window)
{
    return set(&ZAMailMessage::cc, "setCc:inWindow:", value, window);
}
int ZAMailDrafts::setBody(std::string_view value, int window)
{
    return set(&ZAMailMessage::body, "setBody:inWindow:", value, window);
}

int ZAMailDrafts::deliver()
{
    heard("deliver");
    return submitted(m_latest);
}

int ZAMailDrafts::deliver(int window)
{
    heard(pf::format("deliver: %d", window));
    return submitted(window);
}

// Answers 1 for an unknown or already delivered message. Only a submit that answers 0 marks it
// delivered, so a failed message can be tried again but a sent one does not go out twice.
int ZAMailDrafts::submitted(int window)
{
    auto found = m_messages.find(window);
    if (found == m_messages.end() || found->second.delivered)
        return 1;
    int answer = submit(found->second);
    found->second.delivered = answer == 0;
    return answer;
}

// sendmail

ZASendmailTransport::ZASendmailTransport(std::string program)
    : m_program(std::move(program))
{
}

// Tries two fixed places first and then the PATH directories, and returns the first candidate this
// process may execute, or an empty string. A PATH of "/opt/bin::/bin" adds /opt/bin/sendmail and
// /bin/sendmail; the empty entry is skipped.
std::string ZASendmailTransport::systemProgram()
{
    std::vector<std::string> candidates{"/usr/sbin/sendmail", "/usr/lib/sendmail"};
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            std::string_view directory = rest.substr(0, colon);
            if (!directory.empty())
                candidates.push_back(std::string(directory) + "/sendmail");
            // Without a further colon the rest must become empty to end the loop: npos + 1 wraps
            // to 0 and would give the same entry again forever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const std::string& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The blank line after the subject ends the headers. With no copies the Cc line is left out rather
// than sent empty.
std::string ZASendmailTransport::compose(const ZAMailMessage& message)
{
    std::string text = "To: " + headerValue(message.to) + "\n";
    if (!message.cc.empty())
        text += "Cc: " + headerValue(message.cc) + "\n";
    text += "Subject: " + headerValue(message.subject) + "\n\n" + message.body;
    if (text.back() != '\n')
        text += '\n';
    return text;
}

// The message goes to the program's standard input from a file, so a program that ends early
// cannot break a pipe under us.
int ZASendmailTransport::submit(const ZAMailMessage& message)
{
    char path[] = "/tmp/zelt-mail-XXXXXX";
    int file = mkstemp(path);
    if (file < 0) {
        pf::log("Could not write a mail message: %s", std::strerror(errno));
        return 1;
    }
    std::string text = compose(message);
    // A short write counts as a failure, so a truncated message is not sent.
    bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    // -1 does not read as a normal exit, so a failed write or spawn ends in the failure branch
    // below.
    int status = -1;
    if (written) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, path, O_RDONLY, 0);
        std::string program = m_program;
        // -t takes the recipients from the message's headers, and -i keeps a line with a lone dot
        // from ending the message.
        std::string t = "-t";
        std::string i = "-i";
        char* arguments[] = {program.data(), t.data(), i.data(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0) {
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // Removed only after the wait, since the child opens the file by its path.
    unlink(path);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        pf::log("%s did not take the mail message", m_program);
        return 1;
    }
    return 0;
}
