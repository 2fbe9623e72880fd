// Every plain function the engine's plain headers declare is exported from
// the shared library under its own, unmangled name.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

// Declared by hand with C linkage, so the test links only if the name is exported unmangled; its
// address later leads dladdr to the library.
extern "C" const char* ZeltArrangeVersion();

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty, so such a header simply adds no names.
    text << in.rdbuf();
    return text.str();
}

// Drops comments, preprocessor lines and the braces of the C linkage block.
std::string declarationsOf(const std::string& text)
{
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else if (text.compare(i, 2, "//") == 0 || (text[i] == '#' && (i == 0 || text[i - 1] == '\n'))) {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 10, "extern \"C\"") == 0) {
            i += 10;
        } else {
            // A brace becomes a space, not nothing, so words on either side stay apart, and the
            // first statement inside a linkage block starts with its own first word, which the
            // typedef, class and struct test relies on.
            kept += text[i] == '{' || text[i] == '}' ? ' ' : text[i];
            ++i;
        }
    }
    return kept;
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The names of the functions a plain header declares: the identifier before
// the first parenthesis of each declaration that defines no type.
std::set<std::string> declaredFunctions(const std::string& text)
{
    std::set<std::string> names;
    std::istringstream statements(declarationsOf(text));
    // Splitting at semicolons leaves one declaration per piece; what follows the last semicolon
    // has no parenthesis and is skipped.
    for (std::string statement; std::getline(statements, statement, ';');) {
        std::istringstream words(statement);
        std::string first;
        words >> first;
        const std::size_t parenthesis = statement.find('(');
        // A typedef of a function pointer has parentheses too but names no function, so a
        // parenthesis alone does not decide.
        if (first == "typedef" || first == "class" || first == "struct" || parenthesis == std::string::npos)
            continue;
        // Walks backwards from the parenthesis, first over blanks, then over the identifier: "int
        // layout (" gives "layout". If no identifier stands there, begin equals end and nothing is
        // inserted.
        std::size_t end = parenthesis;
        while (end > 0 && std::isspace(static_cast<unsigned char>(statement[end - 1])))
            --end;
        std::size_t begin = end;
        while (begin > 0 && isIdentifierChar(statement[begin - 1]))
            --begin;
        if (begin < end)
            names.insert(statement.substr(begin, end - begin));
    }
    return names;
}

std::set<std::string> exportedFunctions(const char* library)
{
    std::set<std::string> names;
    // Only dynamic symbols the library itself defines are listed, so imports do not count as
    // exports. The quotes keep a path with spaces in one piece.
    const std::string command = std::string("nm -D --defined-only '") + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Keeps global (T) and weak (W) code symbols. nm does not demangle unless asked, so a
        // function exported with C++ linkage appears under its mangled name and fails the
        // comparison.
        if (fields >> address >> type >> name && (type == "T" || type == "W"))
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(ZeltArrange, ExportsEveryPlainFunctionOfTheEngineUnmangled)
{
    const char* source = std::getenv("ZELT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Dl_info info{};
    // dladdr returns 0 on failure; otherwise dli_fname is the path of the library that holds the
    // function, which is the file nm reads.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&ZeltArrangeVersion), &info), 0);

    std::set<std::string> declared;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(source) / "arrange/engine/include/gr/plain")) {
        // Merging into a set counts a name declared in several headers once, so the size check
        // below counts distinct functions.
        if (entry.path().extension() == ".h")
            declared.merge(declaredFunctions(readFile(entry.path())));
    }
    // A parser that found little would pass for the wrong reason.
    ASSERT_GT(declared.size(), 300u);
    ASSERT_TRUE(
        declared.count("layout") && declared.count("collapseNode") && declared.count("newNavigationMgr"));

    // An empty set also stands for a pipe that could not be opened or an nm that printed nothing,
    // hence the check before the names are compared.
    const std::set<std::string> exported = exportedFunctions(info.dli_fname);
    ASSERT_FALSE(exported.empty()) << "nm listed nothing for " << info.dli_fname;
    for (const std::string& name : declared)
        EXPECT_TRUE(exported.count(name)) << name << " is not exported from " << info.dli_fname;
}

} // namespace
