/*
 * Provides a shared spell checker that setShared can replace; the standard one finds no
 * misspellings. The pointer is not owned, so a replacement must outlive its use, and null restores
 * the standard checker.
 */
#include <pf/Array.h>
#include <pf/SpellChecker.h>

namespace pf {

namespace {

SpellChecker*& installed()
{
    static SpellChecker* checker = nullptr;
    return checker;
}

} // namespace

std::pair<std::size_t, std::size_t> SpellChecker::checkSpellingOfString(std::u32string_view, std::size_t)
{
    return {NotFound, 0};
}

SpellChecker& SpellChecker::shared()
{
    static SpellChecker standard;
    SpellChecker* checker = installed();
    return checker ? *checker : standard;
}

void SpellChecker::setShared(SpellChecker* checker)
{
    installed() = checker;
}

} // namespace pf
