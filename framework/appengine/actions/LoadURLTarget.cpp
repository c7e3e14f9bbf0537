#include "framework/appengine/actions/LoadURLTarget.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsWith(const std::string& text, std::size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The groups of the grammar, as positions in the text.
struct SGroups {
    std::string scheme, literal, host, port, path, query;
};

// (?:(https?):)?
std::size_t ReadScheme(const std::string& url, SGroups& g)
{
    for (const char* scheme : {"https", "http"}) {
        const std::string prefix = std::string(scheme) + ":";
        if (StartsWith(url, 0, prefix.c_str())) {
            g.scheme = scheme;
            return prefix.size();
        }
    }
    return 0;
}

// (?://(?:\[([\d:]+)\]|([^:/?#]+))(?::(\d+))?)? : the whole group or nothing.
std::size_t ReadAuthority(const std::string& url, std::size_t at, SGroups& g)
{
    if (!StartsWith(url, at, "//"))
        return at;
    std::size_t p = at + 2;
    std::size_t end = p;
    if (end < url.size() && url[end] == '[') {
        std::size_t q = end + 1;
        while (q < url.size() && (IsDigit(url[q]) || url[q] == ':'))
            ++q;
        if (q > end + 1 && q < url.size() && url[q] == ']') {
            g.literal = url.substr(end + 1, q - end - 1);
            p = q + 1;
        }
    }
    if (g.literal.empty()) {
        while (end < url.size() && url[end] != ':' && url[end] != '/' && url[end] != '?' && url[end] != '#')
            ++end;
        if (end == p)
            return at;
        g.host = url.substr(p, end - p);
        p = end;
    }
    if (p + 1 < url.size() && url[p] == ':' && IsDigit(url[p + 1])) {
        std::size_t q = p + 1;
        while (q < url.size() && IsDigit(url[q]))
            ++q;
        g.port = url.substr(p + 1, q - p - 1);
        p = q;
    }
    return p;
}

// The rest: path, query, fragment; false when the fragment holds a line break.
bool ReadRest(const std::string& url, std::size_t p, SGroups& g)
{
    const std::size_t pathEnd = url.find_first_of("?#", p);
    g.path = url.substr(p, pathEnd == std::string::npos ? std::string::npos : pathEnd - p);
    if (pathEnd == std::string::npos)
        return true;
    p = pathEnd;
    if (url[p] == '?') {
        const std::size_t queryEnd = url.find('#', p);
        g.query = url.substr(p, queryEnd == std::string::npos ? std::string::npos : queryEnd - p);
        if (queryEnd == std::string::npos)
            return true;
        p = queryEnd;
    }
    return url.find_first_of("\r\n", p) == std::string::npos;
}

} // namespace

ELoadURLParse ParseLoadURL(const std::string& text, SLoadURLTarget& out)
{
    if (text.empty() || text.size() > kMaxLoadURLLength)
        return ELoadURLParse::kNoMatch;
    out = SLoadURLTarget{};
    out.url = text.find("://") == std::string::npos ? "http://" + text : text;
    SGroups g;
    std::size_t p = ReadScheme(out.url, g);
    p = ReadAuthority(out.url, p, g);
    if (!ReadRest(out.url, p, g))
        return ELoadURLParse::kNoMatch;

    out.scheme = g.scheme.empty() ? "http" : g.scheme;
    out.host = !g.literal.empty() ? "[" + g.literal + "]" : g.host;
    out.base = out.scheme + "://" + out.host + (g.port.empty() ? "" : ":" + g.port);
    out.target = (g.path.empty() ? "/" : g.path) + g.query;
    // A text with "://" but no http or https scheme has no authority group: nothing to ask.
    if (g.scheme.empty() || out.host.empty())
        return ELoadURLParse::kNoHost;
    return ELoadURLParse::kOk;
}

} // namespace Vesk::AppEngine::ModelActions
