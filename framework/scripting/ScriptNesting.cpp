/*
 * Estimates how deeply a parser would recurse on a piece of script text, in one left-to-right scan
 * that builds no syntax tree. MeasureScriptNesting jumps over comments and literals, reads whole
 * words, and adds up the open brackets and the chained constructs around and inside them. The
 * helpers keep no state and only inspect the text.
 */
#include "framework/scripting/ScriptNesting.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

bool IsWordCharacter(char c)
{
    // The cast matters: passing a negative char to isalnum is undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The position after a comment or literal that starts at i, or i when none starts there.
std::size_t SkipCommentOrLiteral(std::string_view code, std::size_t i)
{
    if (code[i] != '/' && code[i] != '"' && code[i] != '\'')
        return i;
    if (code.compare(i, 2, "//") == 0) {
        std::size_t const end = code.find('\n', i);
        return end == std::string_view::npos ? code.size() : end;
    }
    if (code.compare(i, 2, "/*") == 0) {
        std::size_t const end = code.find("*/", i + 2);
        return end == std::string_view::npos ? code.size() : end + 2;
    }
    // Tested before the plain quote, or three quotes would read as an empty string followed by a
    // new opening quote.
    if (code.compare(i, 3, "\"\"\"") == 0) {
        std::size_t const end = code.find("\"\"\"", i + 3);
        return end == std::string_view::npos ? code.size() : end + 3;
    }
    if (code[i] == '"' || code[i] == '\'') {
        std::size_t j = i + 1;
        while (j < code.size() && code[j] != code[i])
            j += code[j] == '\\' ? 2 : 1;
        // An escape at the very end can carry j past the text, so the result is clamped; an
        // unterminated literal runs to the end of the code.
        return std::min(j + 1, code.size());
    }
    return i;
}

bool FollowedByElse(std::string_view code, std::size_t i)
{
    while (i < code.size()) {
        if (std::isspace(static_cast<unsigned char>(code[i]))) {
            ++i;
        } else if (std::size_t const next = SkipCommentOrLiteral(code, i); next != i && code[i] == '/') {
            i = next;
        } else {
            // The character after the word is checked too, so that a name like elsewhere does not
            // pass for else.
            return code.compare(i, 4, "else") == 0 && (i + 4 == code.size() || !IsWordCharacter(code[i + 4]));
        }
    }
    return false;
}

bool IsChainingWord(std::string_view word)
{
    return word == "if" || word == "while" || word == "for" || word == "do";
}

bool IsAssignment(std::string_view code, std::size_t i)
{
    char const before = i > 0 ? code[i - 1] : ' ';
    char const after = i + 1 < code.size() ? code[i + 1] : ' ';
    // The = of += counts; both halves of == and the = of !=, <= and >= do not.
    return after != '=' && before != '=' && before != '!' && before != '<' && before != '>';
}

} // namespace

int MeasureScriptNesting(std::string_view code)
{
    std::vector<int> openChains; // the chain count of each enclosing segment
    int base = 0;                // levels of the enclosing brackets and their chains
    int chain = 0;               // chaining constructs in the current segment
    int deepest = 0;
    for (std::size_t i = 0; i < code.size();) {
        if (std::size_t const next = SkipCommentOrLiteral(code, i); next != i) {
            i = next;
            continue;
        }
        char const c = code[i];
        if (IsWordCharacter(c)) {
            std::size_t j = i;
            while (j < code.size() && IsWordCharacter(code[j]))
                ++j;
            chain += IsChainingWord(code.substr(i, j - i)) ? 1 : 0;
            i = j;
        } else {
            if (c == '(' || c == '[' || c == '{') {
                openChains.push_back(chain);
                // In if (a) { b = c; } the if makes chain 1, the brace raises base to 2 and the =
                // adds 1, so the result is 3.
                base += chain + 1;
                chain = 0;
            } else if ((c == ')' || c == ']' || c == '}') && !openChains.empty()) {
                int const outer = openChains.back();
                openChains.pop_back();
                base -= outer + 1;
                // A block ends its statement, unless an else continues the chain.
                chain = c != '}' || FollowedByElse(code, i + 1) ? outer : 0;
            } else if (c == ';') {
                chain = 0;
            } else if (c == '?' || (c == '=' && IsAssignment(code, i))) {
                ++chain;
            }
            ++i;
        }
        deepest = std::max(deepest, base + chain);
    }
    return deepest;
}

} // namespace Vesk::AngelScriptEngine
