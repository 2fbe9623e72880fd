#include "FontImpl.h"
#include "TextSupport.h"

#include <algorithm>
#include <pango/pango.h>
#include <pf/Font.h>
#include <pf/TextLayout.h>
#include <string>

namespace pf {

namespace {

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Pango measures a paragraph in 32-bit units of 1/1024 point, which overflow past about two million
// points; a long paragraph goes to Pango in pieces that stay well below that, each cut after a space
// (or at a character boundary).
constexpr float measurableWidth = 1e6f;

std::size_t pieceLength(std::string_view rest, float fontSize, std::size_t growth)
{
    auto limit
        = static_cast<std::size_t>(std::clamp(measurableWidth / std::max(fontSize, 1.0f), 256.0f, 65536.0f));
    limit *= growth;
    if (rest.size() <= limit)
        return rest.size();
    auto space = rest.rfind(' ', limit);
    if (space != std::string_view::npos && space > limit / 2)
        return space + 1;
    while (limit > 1 && (static_cast<unsigned char>(rest[limit]) & 0xC0) == 0x80)
        --limit;
    return limit;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, float width)
{
    PangoLayout* layout = detail::pangoContext() ? detail::makeLayout(font, "") : nullptr;
    if (!layout)
        return;
    bool wrapping = width > 0 && width < measurableWidth;
    if (wrapping) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Bad bytes become replacement characters once, so that offsets into the text stay valid.
    std::string valid;
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        gchar* made = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        valid = made;
        g_free(made);
        text = valid;
    }

    std::size_t characterStart = 0;
    auto addLine = [&](std::size_t length, float lineWidth, bool endsParagraph) {
        float baseline = font.ascender() + static_cast<float>(m_lines.size()) * font.lineHeight();
        m_lines.push_back({characterStart, length, lineWidth, baseline, endsParagraph});
        m_size.width = std::max(m_size.width, lineWidth);
        characterStart += length;
    };

    std::size_t paragraphStart = 0;
    while (true) {
        std::size_t newline = text.find('\n', paragraphStart);
        bool lastParagraph = newline == std::string_view::npos;
        std::string_view paragraph
            = text.substr(paragraphStart, lastParagraph ? std::string_view::npos : newline - paragraphStart);
        // The newline belongs to the paragraph's last line.
        std::size_t newlineLength = lastParagraph ? 0 : 1;
        std::size_t done = 0;
        std::size_t growth = 1;
        float unwrappedWidth = 0;
        while (true) {
            std::string_view rest = paragraph.substr(done);
            std::string_view piece = rest.substr(0, pieceLength(rest, font.pointSize(), growth));
            bool lastPiece = piece.size() == rest.size();
            pango_layout_set_text(layout, piece.data(), static_cast<int>(piece.size()));
            if (!wrapping) {
                PangoRectangle logical;
                pango_layout_get_extents(layout, nullptr, &logical);
                unwrappedWidth += static_cast<float>(logical.width) / PANGO_SCALE;
                done += piece.size();
                if (lastPiece) {
                    addLine(characterCount(paragraph) + newlineLength, unwrappedWidth, true);
                    break;
                }
                continue;
            }
            // Every line of a piece but its last is final; the last one starts the next piece.
            bool retry = false;
            for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
                auto* line = static_cast<PangoLayoutLine*>(item->data);
                auto lineStart = static_cast<std::size_t>(line->start_index);
                auto lineBytes = static_cast<std::size_t>(line->length);
                bool lastLine = !item->next;
                if (lastLine && !lastPiece) {
                    // A line as long as its piece may go on: lay out a longer piece.
                    retry = lineStart == 0;
                    growth = retry ? growth * 2 : 1;
                    done += lineStart;
                    break;
                }
                PangoRectangle logical;
                pango_layout_line_get_extents(line, nullptr, &logical);
                addLine(characterCount(piece.substr(lineStart, lineBytes)) + (lastLine ? newlineLength : 0),
                    static_cast<float>(logical.width) / PANGO_SCALE, lastLine);
            }
            if (lastPiece && !retry)
                break;
        }
        if (lastParagraph)
            break;
        paragraphStart = newline + 1;
    }
    g_object_unref(layout);
    m_size.height = static_cast<float>(m_lines.size()) * font.lineHeight();
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

} // namespace pf
