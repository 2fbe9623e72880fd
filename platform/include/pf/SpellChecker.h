#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace pf {

// The spelling checker texts ask. The default finds no word misspelled; a host installs a real one.
class SpellChecker {
public:
    virtual ~SpellChecker() = default;

    // The first misspelled word of the text at or after `start`, as character location and length;
    // (NotFound, 0) when there is none.
    virtual std::pair<std::size_t, std::size_t> checkSpellingOfString(
        std::u32string_view text, std::size_t start);
    // Shows the word in the spelling panel, when there is one.
    virtual void updateSpellingPanelWithMisspelledWord(std::string_view /*word*/) { }

    static SpellChecker& shared();
    // The checker `shared` answers from now on; null puts the default back. Not owned.
    static void setShared(SpellChecker*);
};

} // namespace pf
