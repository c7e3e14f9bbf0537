/*
 * Remembers which host and port pairs the user allowed, in a set for this process and in a text
 * file for later ones. Both are compared through the same text line, built by one helper. Allow
 * fills the set, then rewrites the file if the line is new to it, then raises a counter; IsAllowed
 * asks the set before the file. One mutex covers the set and the file, while the counter is atomic
 * and can be polled without it.
 */
#include "product/mixer/AllowedSendDestinations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <vector>

#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::DSP::Filters::AllowedSendDestinations {

namespace {

std::mutex& FileLock()
{
    static std::mutex lock;
    return lock;
}

// What the user allowed in this process, kept even when the file could not be written.
std::set<std::string>& AllowedInSession()
{
    static std::set<std::string> allowed;
    return allowed;
}

std::atomic<std::uint64_t>& AllowedCount()
{
    static std::atomic<std::uint64_t> count{0};
    return count;
}

// Host "studio" with port 5004 becomes "studio", a tab and "5004". Allow refuses hosts with tabs
// or line breaks, which keeps each entry to one line with one separator.
std::string Line(const std::string& host, int port)
{
    return host + "\t" + std::to_string(port);
}

// The lines of the file (at most kMaxDestinations, each shorter than a host and a port allow).
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    // The count is tested before getline, so reading stops once 1024 lines are kept. Empty and
    // overlong lines are skipped without using up a place; the length limit is 255 + 7 = 262
    // characters.
    for (std::string line; lines.size() < kMaxDestinations && std::getline(file, line);) {
        if (!line.empty() && line.size() <= kMaxHostLength + 7)
            lines.push_back(line);
    }
    return lines;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".new";
    {
        // The block closes the stream before the rename, so that the finished file is what moves
        // into place.
        std::ofstream file(temporary, std::ios::trunc);
        for (const std::string& line : lines)
            file << line << '\n';
        file.flush();
        if (!file)
            return false;
    }
    (void)::chmod(temporary.c_str(), 0600);
    // The rename replaces the old file in one step: a reader finds the old list or the new one,
    // not a half-written one.
    std::filesystem::rename(temporary, path, error);
    if (error)
        (void)::unlink(temporary.c_str());
    return !error;
}

} // namespace

std::string GetFilePath()
{
    return System::GetUserPreferencesPath(kAllowedSendDestinationsFile);
}

bool IsAllowed(const std::string& host, int port)
{
    const std::string path = GetFilePath();
    if (path.empty() || host.empty() || host.size() > kMaxHostLength)
        return false;
    const std::string wanted = Line(host, port);
    std::lock_guard<std::mutex> guard(FileLock());
    if (AllowedInSession().count(wanted) != 0)
        return true;
    for (const std::string& line : ReadLines(path))
        if (line == wanted)
            return true;
    return false;
}

bool Allow(const std::string& host, int port)
{
    const std::string path = GetFilePath();
    if (path.empty() || host.empty() || host.size() > kMaxHostLength || host.find_first_of("\t\r\n") != std::string::npos)
        return false;
    const std::string wanted = Line(host, port);
    std::lock_guard<std::mutex> guard(FileLock());
    // Entered before the file is touched, so the permission holds in this process even if writing
    // fails and the answer is false.
    AllowedInSession().insert(wanted);
    std::vector<std::string> lines = ReadLines(path);
    bool kept = false;
    for (const std::string& line : lines)
        kept = kept || line == wanted;
    if (!kept) {
        // The oldest go first when the file is full.
        if (lines.size() >= kMaxDestinations)
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - kMaxDestinations + 1));
        // With 1024 lines read, the erase count is 1024 - 1024 + 1 = 1, which leaves 1023 and room
        // for this one.
        lines.push_back(wanted);
        kept = WriteLines(path, lines);
    }
    // Raised after the set is filled, so whoever sees the new number also finds the destination.
    // Repeats and failed writes raise it too: it signals a change and is not a number of distinct
    // entries.
    AllowedCount().fetch_add(1);
    return kept;
}

std::uint64_t GetAllowedCount()
{
    return AllowedCount().load();
}

} // namespace Vesk::Audio::DSP::Filters::AllowedSendDestinations
