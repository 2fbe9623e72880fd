#pragma once

#include <cstddef>
#include <pf/Color.h>
#include <pf/Font.h>
#include <utility>
#include <vector>

namespace pf {

// Paragraph alignment, numbered as the platform's text numbers it.
enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3 };

// The baseline of a run: raised, lowered or where the line puts it.
enum class TextScript : signed char { Subscript = -1, None = 0, Superscript = 1 };

// The character that stands for an embedded cell.
inline constexpr char32_t CellCharacter = U'\uFFFC';

// What a run of characters looks like. Fonts and cells are shared, so they compare by identity; colours
// compare by value. A run with a cell is one CellCharacter that shows the cell (a pf::Cell draws
// itself and takes its own width; any other object is shown as the character).
struct TextAttributes {
    Ref<Font> font;
    Ref<Color> color;
    TextScript script{TextScript::None};
    bool underline{false};
    Ref<Object> cell{};

    friend bool operator==(const TextAttributes& a, const TextAttributes& b)
    {
        return a.font == b.font && isEqual(a.color.get(), b.color.get()) && a.script == b.script
            && a.underline == b.underline && a.cell == b.cell;
    }
};

// A paragraph's ruler. Lengths are in points: the first line starts at the left margin plus the first
// indent, the other lines at the left margin plus the indent; lines end the right margin short of the
// text's width. Tab stops are measured from the left margin and kept in increasing order.
struct Ruler {
    TextAlignment alignment{TextAlignment::Left};
    float firstIndent{0};
    float indent{0};
    float leftMargin{0};
    float rightMargin{0};
    std::vector<float> tabStops;

    friend bool operator==(const Ruler&, const Ruler&) = default;
};

// Values over consecutive ranges of characters: runs of a length and a value, neighbours always
// different, no run empty. Positions count characters.
template <class T> class RunArray {
public:
    struct Run {
        std::size_t length;
        T value;
        friend bool operator==(const Run&, const Run&) = default;
    };

    RunArray() = default;
    RunArray(std::size_t length, T value)
    {
        if (length)
            m_runs.push_back({length, std::move(value)});
        m_length = length;
    }

    std::size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    const std::vector<Run>& runs() const { return m_runs; }

    // The run that holds the position and the position's offset in it; the position must be below
    // the length.
    std::pair<std::size_t, std::size_t> find(std::size_t position) const
    {
        // Lookups come in order or near each other, so the search starts at the run found last.
        std::size_t index = 0;
        std::size_t start = 0;
        if (position >= m_hintStart) {
            index = m_hintIndex;
            start = m_hintStart;
        }
        while (position >= start + m_runs[index].length)
            start += m_runs[index++].length;
        m_hintIndex = index;
        m_hintStart = start;
        return {index, position - start};
    }
    const T& at(std::size_t position) const { return m_runs[find(position).first].value; }

    // The runs over [position, position + length).
    RunArray subrange(std::size_t position, std::size_t length) const
    {
        RunArray result;
        if (!length)
            return result;
        auto [index, offset] = find(position);
        while (length) {
            std::size_t take = std::min(length, m_runs[index].length - offset);
            result.append(take, m_runs[index].value);
            length -= take;
            offset = 0;
            ++index;
        }
        return result;
    }

    // Replaces [position, position + length) by other runs.
    void replace(std::size_t position, std::size_t length, const RunArray& with)
    {
        RunArray tail = subrange(position + length, m_length - position - length);
        truncate(position);
        for (const Run& run : with.m_runs)
            append(run.length, run.value);
        for (Run& run : tail.m_runs)
            append(run.length, std::move(run.value));
    }
    void replace(std::size_t position, std::size_t length, std::size_t newLength, const T& value)
    {
        if (!length && newLength && m_length && extendsAt(position, value, newLength))
            return;
        replace(position, length, RunArray(newLength, value));
    }
    void set(std::size_t position, std::size_t length, const T& value)
    {
        replace(position, length, length, value);
    }

    // Changes the value of every run over [position, position + length) with change(T&).
    template <class F> void update(std::size_t position, std::size_t length, F&& change)
    {
        RunArray part = subrange(position, length);
        RunArray changed;
        for (Run& run : part.m_runs) {
            change(run.value);
            changed.append(run.length, std::move(run.value));
        }
        replace(position, length, changed);
    }

    void append(std::size_t length, T value)
    {
        if (!length)
            return;
        m_length += length;
        if (!m_runs.empty() && m_runs.back().value == value)
            m_runs.back().length += length;
        else
            m_runs.push_back({length, std::move(value)});
    }

    friend bool operator==(const RunArray& a, const RunArray& b)
    {
        return a.m_length == b.m_length && a.m_runs == b.m_runs;
    }

private:
    void forgetHint() const
    {
        m_hintIndex = 0;
        m_hintStart = 0;
    }

    void truncate(std::size_t position)
    {
        forgetHint();
        std::size_t kept = 0;
        std::size_t index = 0;
        while (index < m_runs.size() && kept + m_runs[index].length <= position)
            kept += m_runs[index++].length;
        if (index < m_runs.size() && kept < position) {
            m_runs[index].length = position - kept;
            ++index;
        }
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index), m_runs.end());
        m_length = position;
    }
    // Inserting characters of the value next to a run of the same value only lengthens it.
    bool extendsAt(std::size_t position, const T& value, std::size_t count)
    {
        forgetHint();
        if (position == m_length) {
            if (!(m_runs.back().value == value))
                return false;
            m_runs.back().length += count;
        } else {
            auto [index, offset] = find(position);
            if (m_runs[index].value == value) {
                m_runs[index].length += count;
            } else if (offset == 0 && index > 0 && m_runs[index - 1].value == value) {
                m_runs[index - 1].length += count;
            } else {
                return false;
            }
        }
        m_length += count;
        return true;
    }

    std::vector<Run> m_runs;
    std::size_t m_length{0};
    // The run find() answered last, and where it starts.
    mutable std::size_t m_hintIndex{0};
    mutable std::size_t m_hintStart{0};
};

} // namespace pf
