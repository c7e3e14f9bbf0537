/*
 * Fills lines greedily: each input line is taken word by word, and a word joins the current line
 * as long as the two measured together stay within the width. The first word that does not fit
 * sends the finished line to the result and starts a new one. A word too wide for a line of its
 * own is first cut down by FittingPart, piece by piece. Every attempt measures the text through
 * the cairo context, so its font must be selected beforehand.
 */
#include "framework/graphics/TextWrapping.h"

#include "framework/graphics/CairoText.h"

namespace Vesk::Graphics {

namespace {

// How many bytes of the word, from its start, fit the width: at least one character; a break
// after a '/' is preferred (paths), else any character boundary.
size_t FittingPart(cairo_t* cr, const std::string& word, double width)
{
    size_t fits = 0;
    size_t slash = 0;
    for (size_t at = 1; at <= word.size(); ++at) {
        if (at < word.size() && (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80)
            continue; // inside a character
        if (Graphics::GetTextLineExtents(cr, word.data(), at).logical.width > width)
            break;
        // Lengths are tried in rising order, so this ends as the longest one before the first that
        // is too wide.
        fits = at;
        if (word[at - 1] == '/')
            slash = at;
    }
    // Not even the first character fits: it is taken whole with its UTF-8 continuation bytes, so
    // that the caller's loop still moves on.
    if (fits == 0) {
        fits = 1;
        while (fits < word.size() && (static_cast<unsigned char>(word[fits]) & 0xC0) == 0x80)
            ++fits;
    }
    // With "ab/cd" and room for four bytes the part is 3, "ab/"; with no slash it would be 4.
    return slash > 0 && fits < word.size() ? slash : fits;
}

} // namespace

std::string WrapTextLines(cairo_t* cr, const std::string& text, double width)
{
    std::string wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        // find gives npos on the last line, which min turns into the text's size; start then
        // passes the size and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::string rest = text.substr(start, end - start);
        while (!rest.empty()) {
            const size_t blank = rest.find(' ');
            std::string word = rest.substr(0, blank);
            rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
            const std::string tried = line.empty() ? word : line + " " + word;
            if (Graphics::GetTextLineExtents(cr, tried.data(), tried.size()).logical.width <= width) {
                line = tried;
                continue;
            }
            if (!line.empty())
                wrapped += line + "\n";
            line.clear();
            while (Graphics::GetTextLineExtents(cr, word.data(), word.size()).logical.width > width) {
                const size_t part = FittingPart(cr, word, width);
                wrapped += word.substr(0, part) + "\n";
                word = word.substr(part);
            }
            // What is left of the word fits now and opens the next line, so later words can still
            // join it.
            line = word;
        }
        wrapped += line;
        if (end < text.size())
            wrapped += "\n";
        start = end + 1;
    }
    return wrapped;
}

} // namespace Vesk::Graphics
