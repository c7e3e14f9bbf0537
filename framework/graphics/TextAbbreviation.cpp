/*
 * Shortens a text in phases, each of which runs only while bytes are still in excess. If dropping
 * spaces alone is enough, RemoveSpaces does the whole job; otherwise the text is split into words
 * and the phases share one running excess, working from the last word back. The words are then
 * joined without spaces, and a final cut covers what no phase could remove. For example, "Main
 * Volume" with target 5 loses its space and five vowels and becomes "MnVlm".
 */
#include "framework/graphics/TextAbbreviation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace Vesk::Graphics {

namespace {

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsRemovablePunctuation(char c)
{
    // ispunct is undefined for negative char values, hence the cast.
    return IsAscii(c) && std::ispunct(static_cast<unsigned char>(c)) && c != '(' && c != ')';
}

bool IsLowerLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsVowel(char c)
{
    // strchr also finds the terminator, so a zero character has to be ruled out first.
    return c != 0 && std::strchr("aeiouy", c) != nullptr;
}

// The pair-free test of phases 3 and 4.
bool IsRemovable(char c, bool punctuation)
{
    return IsLowerLetter(c) || (punctuation && IsRemovablePunctuation(c));
}

// Runs of spaces yield no empty words here, while RemoveSpaces keeps empty pieces so that each
// space counts as a gap.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Walks the characters of a word from index `last` down to `first`, removing those the test
// accepts until the excess is used up.
template <class Test>
void RemoveFromWord(std::string& word, int first, int last, int& excess, Test test)
{
    // Going backwards, an erase shifts only characters already visited, so the indexes still to
    // come stay valid.
    for (int i = last; i >= first && excess > 0; --i) {
        if (i < static_cast<int>(word.size()) && test(word, i)) {
            word.erase(static_cast<std::size_t>(i), 1);
            --excess;
        }
    }
}

template <class Test>
void RunPhase(std::vector<std::string>& words, int first, int& excess, Test test)
{
    for (auto w = words.rbegin(); w != words.rend() && excess > 0; ++w)
        RemoveFromWord(*w, first, static_cast<int>(w->size()) - 1, excess, test);
}

} // namespace

std::size_t Utf8PrefixLength(const std::string& text, std::size_t length)
{
    if (length >= text.size())
        return text.size();
    // text[length] is the first byte cut off; while it is a continuation byte (10xxxxxx), the cut
    // would split a character. A two-byte character cut at 1 steps back to 0.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

std::string RemoveSpaces(const std::string& text, int target)
{
    int const n = static_cast<int>(text.size()) - target;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t const end = text.find(' ', start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The last n gaps disappear, the earlier ones stay.
    int const gaps = static_cast<int>(pieces.size()) - 1;
    std::string result = pieces.front();
    for (int gap = 0; gap < gaps; ++gap) {
        // "a b c" with target 4 has n = 1 and two gaps: the first stays, the second goes, giving
        // "a bc". A negative n keeps every gap.
        if (gap < gaps - n)
            result += ' ';
        result += pieces[static_cast<std::size_t>(gap) + 1];
    }
    return result;
}

std::string Abbreviate(const std::string& text, int target, bool punctuation)
{
    int excess = static_cast<int>(text.size()) - target;
    if (excess < 0)
        return text;
    int spaces = 0;
    for (char c : text)
        spaces += c == ' ' ? 1 : 0;
    if (spaces >= excess)
        return RemoveSpaces(text, target);
    // From here all spaces are lost, because the words are joined without them.
    excess -= spaces;
    std::vector<std::string> words = SplitWords(text);
    if (punctuation)
        RunPhase(words, 0, excess,
                 [](const std::string& w, int i) { return IsRemovablePunctuation(w[static_cast<std::size_t>(i)]); });
    RunPhase(words, 1, excess, [](const std::string& w, int i) { return IsVowel(w[static_cast<std::size_t>(i)]); });
    // Starting at index 1 keeps the first character and also makes w[at - 1] valid.
    RunPhase(words, 1, excess, [punctuation](const std::string& w, int i) {
        auto const at = static_cast<std::size_t>(i);
        return w[at] == w[at - 1] && IsRemovable(w[at], punctuation);
    });
    for (auto w = words.rbegin(); w != words.rend() && excess > 0; ++w) {
        auto test = [punctuation](const std::string& word, int i) {
            return IsRemovable(word[static_cast<std::size_t>(i)], punctuation);
        };
        // A word's last character goes only after its inner ones: "Bcdf" with an excess of 2
        // becomes "Bf".
        RemoveFromWord(*w, 1, static_cast<int>(w->size()) - 2, excess, test);
        int const last = static_cast<int>(w->size()) - 1;
        if (last >= 1)
            RemoveFromWord(*w, last, last, excess, test);
    }
    std::string result;
    for (const std::string& w : words)
        result += w;
    // The clamp matters for a negative target, where the excess is larger than the text and the
    // subtraction would wrap.
    if (excess > 0)
        result.resize(Utf8PrefixLength(
            result, result.size() - static_cast<std::size_t>(std::min<int>(excess, static_cast<int>(result.size())))));
    return result;
}

} // namespace Vesk::Graphics
