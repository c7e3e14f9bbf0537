/*
 * Tests a name and, in a separate call, copies script code with the name put in place of "this".
 * ReplaceThisWord does not test the name itself, so callers must ask IsSafeThisName first.
 */
#include "framework/scripting/ScriptThisRewrite.h"

namespace Vesk::AppEngineAngelScript {

namespace {

bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool IsSafeThisName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!IsWordCharacter(c) && c != '.' && c != '[' && c != ']')
            return false;
    return true;
}

// With the name "a.b", the code "this.x + thisCount" becomes "a.b.x + thisCount": the second match
// is followed by a word character and is copied unchanged.
std::string ReplaceThisWord(std::string_view code, std::string_view name)
{
    constexpr std::string_view kWord = "this";
    std::string result;
    result.reserve(code.size());
    std::size_t position = 0;
    while (position < code.size()) {
        const std::size_t found = code.find(kWord, position);
        if (found == std::string_view::npos)
            break;
        const std::size_t end = found + kWord.size();
        const bool wholeWord =
            (found == 0 || !IsWordCharacter(code[found - 1])) && (end == code.size() || !IsWordCharacter(code[end]));
        result.append(code.substr(position, found - position));
        result.append(wholeWord ? name : kWord);
        // The search goes on in code, not in result, so a name that itself contains "this" is not
        // replaced again.
        position = end;
    }
    result.append(code.substr(position));
    return result;
}

std::string UnsafeThisNameMessage(std::string_view name)
{
    return std::string(name) +
           ": cannot stand for this in a script action (an id of letters, digits, '_', '.', '[' and ']' only).";
}

} // namespace Vesk::AppEngineAngelScript
