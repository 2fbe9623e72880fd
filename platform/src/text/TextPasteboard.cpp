/*
 * Gives the process one text pasteboard, which is a board held in memory until setGeneral installs
 * another. Types have to be declared before data is set for them, and each new declaration
 * discards the data held so far.
 */
#include <algorithm>
#include <map>
#include <pf/TextPasteboard.h>

namespace pf {

namespace {

// The stand-in general pasteboard: the declared types and the data given for them.
class MemoryPasteboard final : public TextPasteboard {
public:
    void declareTypes(std::vector<std::string> types) override
    {
        m_types = std::move(types);
        m_data.clear();
    }
    void setData(std::string_view type, std::string data) override
    {
        // Data for an undeclared type is dropped, and the caller gets no sign of it.
        if (std::find(m_types.begin(), m_types.end(), type) != m_types.end())
            m_data[std::string(type)] = std::move(data);
    }
    std::vector<std::string> types() const override { return m_types; }
    std::optional<std::string> data(std::string_view type) const override
    {
        auto found = m_data.find(std::string(type));
        if (found == m_data.end())
            return std::nullopt;
        return found->second;
    }

private:
    std::vector<std::string> m_types;
    std::map<std::string, std::string> m_data;
};

MemoryPasteboard& memoryPasteboard()
{
    static MemoryPasteboard board;
    return board;
}

TextPasteboard*& installed()
{
    static TextPasteboard* board = nullptr;
    return board;
}

} // namespace

TextPasteboard& TextPasteboard::general()
{
    return installed() ? *installed() : memoryPasteboard();
}

void TextPasteboard::setGeneral(TextPasteboard* board)
{
    // The pointer is borrowed, so the board must stay alive while installed; null brings the
    // in-memory board back.
    installed() = board;
}

} // namespace pf
