#include "audio/pluginhost/common/CScannedList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Vesk::Audio::PluginHost {

bool IsListableText(std::string_view text)
{
    return text.find_first_of("\n\r\t") == std::string_view::npos;
}

std::string MakeBundleStamp(const char* path)
{
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0)
        return std::string();
    return std::to_string(static_cast<long long>(status.st_size)) + "-" +
           std::to_string(static_cast<long long>(status.st_ctime)) + "-" +
           std::to_string(static_cast<long long>(status.st_mtime));
}

namespace {

bool KeyLess(const CScannedList::Entry& entry, std::string_view key)
{
    return std::string_view(entry.first) < key;
}

// One line without its newline: the key and the stamp.
CScannedList::Entry SplitLine(std::string_view line)
{
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos)
        return {std::string(line), std::string()};
    const size_t secondTab = line.find('\t', firstTab + 1);
    const size_t stampEnd = secondTab == std::string_view::npos ? line.size() : secondTab;
    return {std::string(line.substr(0, firstTab)), std::string(line.substr(firstTab + 1, stampEnd - firstTab - 1))};
}

} // namespace

CScannedList::CScannedList(Entries lines) : m_entries(std::move(lines))
{
    Normalise();
}

void CScannedList::Normalise()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& entry) { return entry.first.empty(); }),
                    m_entries.end());
    // A stable sort keeps duplicates in their first order, so unique keeps the first of each.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    m_entries.erase(
        std::unique(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.first == b.first; }),
        m_entries.end());
}

bool CScannedList::Load(const char* path)
{
    m_entries.clear();
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return false;
    std::string text;
    char chunk[16384];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (text.size() + read > kMaxScannedListBytes) {
            std::fclose(file);
            return false;
        }
        text.append(chunk, read);
    }
    std::fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        m_entries.push_back(SplitLine(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    Normalise();
    return true;
}

const CScannedList::Entry* CScannedList::Find(std::string_view key) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key, KeyLess);
    return found != m_entries.end() && found->first == key ? &*found : nullptr;
}

bool CScannedList::Add(std::string key, std::string stamp)
{
    if (key.empty())
        return false;
    const auto position = std::lower_bound(m_entries.begin(), m_entries.end(), std::string_view(key), KeyLess);
    if (position != m_entries.end() && position->first == key)
        return false;
    m_entries.emplace(position, std::move(key), std::move(stamp));
    return true;
}

void CScannedList::Remove(const std::string& key)
{
    const auto position = std::lower_bound(m_entries.begin(), m_entries.end(), std::string_view(key), KeyLess);
    if (position != m_entries.end() && position->first == key)
        m_entries.erase(position);
}

bool CScannedList::Contains(const char* key, std::string_view stamp) const
{
    if (key == nullptr)
        return false;
    const Entry* found = Find(key);
    return found != nullptr && !stamp.empty() && stamp == found->second;
}

bool ListFileWriter::Open(const char* path)
{
    Close();
    if (path == nullptr)
        return false;
    const int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    m_file = ::fdopen(fd, "r+b");
    if (m_file == nullptr) {
        ::close(fd);
        return false;
    }
    m_path = path;
    m_written.clear();
    m_held.clear();
    m_writing = false;
    return true;
}

bool ListFileWriter::HoldsHeldLines() const
{
    struct stat status {};
    if (::fstat(::fileno(m_file), &status) != 0 || static_cast<size_t>(status.st_size) != m_held.size())
        return false;
    std::string content(m_held.size(), '\0');
    std::rewind(m_file);
    return std::fread(content.data(), 1, content.size(), m_file) == content.size() && content == m_held;
}

bool ListFileWriter::StartWriting()
{
    if (m_writing)
        return true;
    m_writing = true;
    if (::ftruncate(::fileno(m_file), 0) != 0)
        return false;
    std::rewind(m_file);
    const bool written = std::fwrite(m_held.data(), 1, m_held.size(), m_file) == m_held.size();
    m_held.clear();
    return written;
}

void ListFileWriter::Close()
{
    if (m_file == nullptr)
        return;
    if (!m_writing && !HoldsHeldLines())
        (void)StartWriting();
    std::fclose(m_file);
    m_file = nullptr;
    m_held.clear();
}

bool ListFileWriter::WriteLine(const std::string& key, const std::string& stamp, bool flush)
{
    if (m_file == nullptr || !IsListableText(key) || !IsListableText(stamp))
        return false;
    m_written.emplace_back(key, stamp);
    if (!m_writing && !flush) {
        m_held.append(key).append(1, '\t').append(stamp).append(1, '\n');
        return true;
    }
    bool written = StartWriting();
    written = std::fwrite(key.data(), 1, key.size(), m_file) == key.size() && std::fputc('\t', m_file) != EOF &&
              std::fwrite(stamp.data(), 1, stamp.size(), m_file) == stamp.size() && std::fputc('\n', m_file) != EOF && written;
    if (flush)
        written = Flush() && written;
    return written;
}

bool ListFileWriter::Flush()
{
    return m_file != nullptr && StartWriting() && std::fflush(m_file) == 0;
}

bool ListFileWriter::WriteAll(const CScannedList& list)
{
    bool ok = true;
    for (const auto& [key, stamp] : list.GetEntries())
        ok = WriteLine(key, stamp) && ok;
    return ok;
}

CScannedList ListFileWriter::TakeWrittenList()
{
    return CScannedList(std::move(m_written));
}

bool ListFileWriter::RewriteWithout(const std::vector<std::string>& keys)
{
    if (m_file == nullptr)
        return false;
    const std::string path = m_path;
    CScannedList::Entries kept;
    for (const auto& line : m_written)
        if (std::find(keys.begin(), keys.end(), line.first) == keys.end())
            kept.push_back(line);
    if (!Open(path.c_str()))
        return false;
    bool ok = true;
    for (const auto& [key, stamp] : kept)
        ok = WriteLine(key, stamp) && ok;
    return ok;
}

} // namespace Vesk::Audio::PluginHost
