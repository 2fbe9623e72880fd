#include "FontImpl.h"
#include "TextSupport.h"

#include <algorithm>
#include <cstring>
#include <pango/pango.h>
#include <pf/Font.h>
#include <pf/TextLayout.h>

namespace pf {

namespace {

std::size_t characterCount(const char* text, std::size_t bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return count;
}

} // namespace

TextLayout::TextLayout(std::string_view text, const Font& font, float width)
{
    float lineHeight = font.lineHeight();
    float ascender = font.ascender();
    auto addLine = [&](std::size_t start, std::size_t length, float lineWidth, bool endsParagraph) {
        float baseline = ascender + static_cast<float>(m_lines.size()) * lineHeight;
        m_lines.push_back({start, length, lineWidth, baseline, endsParagraph});
        m_size.width = std::max(m_size.width, lineWidth);
    };

    PangoLayout* layout = detail::pangoContext() ? detail::makeLayout(font, "") : nullptr;
    if (layout && width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    std::size_t paragraphStart = 0;
    std::size_t characterStart = 0;
    while (layout) {
        std::size_t newline = text.find('\n', paragraphStart);
        bool last = newline == std::string_view::npos;
        std::string_view paragraph
            = text.substr(paragraphStart, last ? std::string_view::npos : newline - paragraphStart);
        detail::setLayoutText(layout, paragraph);
        // Pango may have replaced bad bytes, so offsets come from the text it holds.
        const char* held = pango_layout_get_text(layout);
        int lineCount = pango_layout_get_line_count(layout);
        for (int i = 0; i < lineCount; ++i) {
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
            PangoRectangle logical;
            pango_layout_line_get_extents(line, nullptr, &logical);
            std::size_t start = characterCount(held, static_cast<std::size_t>(line->start_index));
            std::size_t length
                = characterCount(held + line->start_index, static_cast<std::size_t>(line->length));
            bool endsParagraph = i + 1 == lineCount;
            // The newline belongs to the paragraph's last line.
            if (endsParagraph && !last)
                ++length;
            addLine(characterStart + start, length, static_cast<float>(logical.width) / PANGO_SCALE,
                endsParagraph);
        }
        characterStart += characterCount(held, std::strlen(held)) + (last ? 0 : 1);
        if (last)
            break;
        paragraphStart = newline + 1;
    }
    if (layout)
        g_object_unref(layout);
    m_size.height = static_cast<float>(m_lines.size()) * lineHeight;
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

} // namespace pf
