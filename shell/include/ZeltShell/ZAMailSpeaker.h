#pragma once

#include <functional>
#include <map>
#include <optional>
#include <pf/Object.h>
#include <pf/Ref.h>
#include <string>
#include <string_view>
#include <vector>

// What takes the messages of a mail program: the twelve messages the mail application accepts. Each
// answers 0 when it succeeded. The messages without a window act on the message opened last.
class ZAMailTransport : public pf::Object {
public:
    virtual int openSend() = 0;
    virtual int setTo(std::string_view) = 0;
    virtual int setSubject(std::string_view) = 0;
    virtual int setCc(std::string_view) = 0;
    virtual int setBody(std::string_view) = 0;
    virtual int deliver() = 0;
    // Opens a new message and stores the number of its window.
    virtual int openSend(int* window) = 0;
    virtual int setTo(std::string_view, int window) = 0;
    virtual int setSubject(std::string_view, int window) = 0;
    virtual int setCc(std::string_view, int window) = 0;
    virtual int setBody(std::string_view, int window) = 0;
    virtual int deliver(int window) = 0;
    // Whether an opened message is shown to the user, who finishes and sends it; a transport that
    // only delivers sends a message when told to deliver it.
    virtual bool showsMessages() const { return true; }

    // Mail programs by port name. A port answers a new transport each time it is looked up.
    using Port = std::function<pf::Ref<ZAMailTransport>()>;
    static void registerPort(std::string name, Port);
    static void removePort(std::string_view name);
    // Null when no program has a port of that name.
    static pf::Ref<ZAMailTransport> lookUp(std::string_view name);
};

// Sends the mail application's messages through a transport, the send port.
class ZAMailSpeaker : public pf::Object {
public:
    void setSendPort(ZAMailTransport* port) { m_port = port; }
    ZAMailTransport* sendPort() const { return m_port.get(); }

    // Each answers what the transport answers; -1 without a send port.
    int openSend();
    int setTo(std::string_view);
    int setSubject(std::string_view);
    int setCc(std::string_view);
    int setBody(std::string_view);
    int deliver();
    int openSend(int* window);
    int setTo(std::string_view, int window);
    int setSubject(std::string_view, int window);
    int setCc(std::string_view, int window);
    int setBody(std::string_view, int window);
    int deliver(int window);

private:
    pf::Ref<ZAMailTransport> m_port;
};

// One message being written.
struct ZAMailMessage {
    std::string to;
    std::string subject;
    std::string cc;
    std::string body;
    bool delivered{false};
};

// Keeps the messages it is told to write, by window number from 1; the messages without a window
// act on the latest one. Unknown windows answer 1.
class ZAMailDrafts : public ZAMailTransport {
public:
    int openSend() override;
    int setTo(std::string_view) override;
    int setSubject(std::string_view) override;
    int setCc(std::string_view) override;
    int setBody(std::string_view) override;
    int deliver() override;
    int openSend(int* window) override;
    int setTo(std::string_view, int window) override;
    int setSubject(std::string_view, int window) override;
    int setCc(std::string_view, int window) override;
    int setBody(std::string_view, int window) override;
    int deliver(int window) override;

    const std::map<int, ZAMailMessage>& messages() const { return m_messages; }

protected:
    // Each message as one line: its name and arguments ("setTo:inWindow: someone@example.org 1").
    virtual void heard(const std::string& /*line*/) { }
    virtual bool canOpen() const { return true; }
    // Sends a message that is delivered; answers 0 when it went.
    virtual int submit(const ZAMailMessage&) { return 0; }

private:
    int set(std::string ZAMailMessage::*field, std::string_view name, std::string_view value,
        std::optional<int> window);
    int opened();
    int submitted(int window);

    std::map<int, ZAMailMessage> m_messages;
    int m_latest{0};
};

// Keeps a log of the messages. For tests, and for hosts that show the messages themselves.
class ZARecordingMailTransport final : public ZAMailDrafts {
public:
    bool showsMessages() const override { return m_showsMessages; }
    void setShowsMessages(bool flag) { m_showsMessages = flag; }
    // A transport that cannot open messages answers 1 to openSend.
    void setRefusesToOpen(bool flag) { m_refuses = flag; }
    const std::vector<std::string>& log() const { return m_log; }

protected:
    void heard(const std::string& line) override { m_log.push_back(line); }
    bool canOpen() const override { return !m_refuses; }

private:
    std::vector<std::string> m_log;
    bool m_showsMessages{true};
    bool m_refuses{false};
};

// Hands each delivered message to the system's mail submission program ("sendmail -t -i"), which
// reads the recipients from the message's header. It cannot show a message to the user.
class ZASendmailTransport final : public ZAMailDrafts {
public:
    explicit ZASendmailTransport(std::string program);
    // The sendmail program of the system, or "" when there is none.
    static std::string systemProgram();
    bool showsMessages() const override { return false; }

    // The message as the program reads it: header lines (line breaks in them become blanks), an empty
    // line, the body.
    static std::string compose(const ZAMailMessage&);

protected:
    int submit(const ZAMailMessage&) override;

private:
    std::string m_program;
};
