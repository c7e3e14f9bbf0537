/*
 * Answers from a bundle's moduleinfo.json whether it lists a class, without loading the module.
 * The file is read into memory within a size cap and scanned as plain text for "CID" keys, with no
 * JSON parser. A missing, empty or oversized file counts as no text, and without any text the
 * answer is false.
 */
#include "audio/pluginhost/vst3/VST3ModuleInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string_view>

#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"

namespace Vesk::Audio::VST3Host {

namespace {

constexpr const char* kInfoFiles[] = {"/Contents/Resources/moduleinfo.json", "/Contents/moduleinfo.json"};
constexpr std::size_t kClassIdDigits = 32;

// The whole file when it is a regular file within the cap (opened without following a FIFO's
// wait: O_NONBLOCK), else "".
std::string ReadSmallFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string();
    struct stat status {};
    std::string text;
    // Checked on the open descriptor, not the path, so the type and size belong to the very file
    // that is read.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<unsigned long long>(status.st_size) <= kMaxModuleInfoBytes) {
        text.resize(static_cast<std::size_t>(status.st_size));
        const ssize_t read = ::read(fd, text.data(), text.size());
        // Cut to what was read, so no zero padding is left behind; a failed read gives "".
        text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    }
    ::close(fd);
    return text;
}

// Ignores case, so "ab12" equals "AB12".
bool SameDigits(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whether some "CID" key of the text has the wanted digits as its quoted value.
bool ListsClassId(std::string_view text, std::string_view wanted)
{
    constexpr std::string_view kKey = "\"CID\"";
    for (std::size_t at = text.find(kKey); at != std::string_view::npos; at = text.find(kKey, at + 1)) {
        std::size_t value = at + kKey.size();
        while (value < text.size() && (text[value] == ' ' || text[value] == '\t' || text[value] == '\n' || text[value] == '\r'))
            ++value;
        // Without a colon this is not a key, so the search goes on with the next match.
        if (value >= text.size() || text[value] != ':')
            continue;
        const std::size_t open = text.find('"', value);
        // 33 characters must follow the opening quote, 32 digits and the closing quote, which
        // keeps the index below inside the text.
        if (open == std::string_view::npos || text.size() - open - 1 < kClassIdDigits + 1)
            continue;
        // The closing quote must come right after the 32nd digit, so a longer value that merely
        // starts with the wanted digits does not match.
        if (text[open + 1 + kClassIdDigits] == '"' && SameDigits(text.substr(open + 1, kClassIdDigits), wanted))
            return true;
    }
    return false;
}

} // namespace

bool ModuleInfoListsClass(const std::string& bundlePath, const Steinberg::TUID classId)
{
    const std::string wanted = CVST3PluginAdapter::ClassIdText(classId);
    for (const char* file : kInfoFiles) {
        const std::string text = ReadSmallFile(bundlePath + file);
        // The first file with any text decides; the second is not consulted even if the class is
        // absent from the first.
        if (!text.empty())
            return ListsClassId(text, wanted);
    }
    return false;
}

} // namespace Vesk::Audio::VST3Host
