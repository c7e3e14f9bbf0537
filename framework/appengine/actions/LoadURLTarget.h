#pragma once
// How the load-URL action takes a URL text apart: a text without "://" is an http URL; the rest
// follows the grammar (?:(https?):)?(?://(?:\[([\d:]+)\]|([^:/?#]+))(?::(\d+))?)?([^?#]*)(\?[^#]*)?(?:#.*)?
// matched as a whole (a line break inside the fragment does not match). The base is scheme "://"
// host [":" port] (an IPv6 literal in brackets), the target the path ("/" when empty) followed by
// the query; the fragment is dropped. Parsed by hand, in one pass, so that no text can make the
// parse recurse or backtrack. Any thread.

#include <cstddef>
#include <string>

namespace Vesk::AppEngine::ModelActions {

struct SLoadURLTarget {
    // The URL as requested (with "http://" added when the text had no "://").
    std::string url;
    std::string scheme;
    std::string host;
    std::string base;
    std::string target;
};

// Longer URL texts are not requested.
inline constexpr std::size_t kMaxLoadURLLength = 64 * 1024;

enum class ELoadURLParse {
    kOk,
    // The text is empty, too long or does not match the grammar.
    kNoMatch,
    // It matches, but names no host or another scheme than http and https.
    kNoHost,
};

[[nodiscard]] ELoadURLParse ParseLoadURL(const std::string& text, SLoadURLTarget& out);

} // namespace Vesk::AppEngine::ModelActions
