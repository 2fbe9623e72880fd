#pragma once

// A control that shows what several inspected objects have in common. Between beginReset and
// endReset every value set on it, and every setEnabled, is one vote of one object; endReset then
// shows the common value, a mixed state when the votes differ, or a neutral value and disables the
// control when no vote came from an enabled object. Each vote costs constant time.
class ZITriStateProtocol {
public:
    virtual ~ZITriStateProtocol() = default;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    virtual bool isResetting() const = 0;
};

// The enabled votes of one reset, and the rule every combined vote (an enabled flag with a value)
// follows: the values of enabled objects win over those of disabled ones.
class ZITriEnabledVotes {
public:
    void begin()
    {
        m_resetting = true;
        m_shouldBeEnabled = false;
    }
    void end() { m_resetting = false; }
    bool resetting() const { return m_resetting; }
    bool shouldBeEnabled() const { return m_shouldBeEnabled; }
    void vote(bool enabled) { m_shouldBeEnabled = m_shouldBeEnabled || enabled; }
    // Forces the outcome: no value was voted, so there is nothing to enable.
    void disable() { m_shouldBeEnabled = false; }

    enum class Combined {
        Ignore, // a disabled object after an enabled one: the vote is dropped
        Forget, // the first enabled object: the values voted so far came from disabled ones
        Vote,
    };
    Combined combined(bool enabled) const
    {
        if (m_shouldBeEnabled && !enabled)
            return Combined::Ignore;
        if (enabled && !m_shouldBeEnabled)
            return Combined::Forget;
        return Combined::Vote;
    }

private:
    bool m_resetting{false};
    bool m_shouldBeEnabled{false};
};
