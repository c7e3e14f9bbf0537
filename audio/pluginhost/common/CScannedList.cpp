#include "audio/pluginhost/common/CScannedList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Vesk::Audio::PluginHost {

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

// One line without its newline: the key and the stamp.
void AddLine(CScannedList& list, std::string_view line)
{
    const size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos) {
        list.Add(std::string(line), std::string());
        return;
    }
    const size_t secondTab = line.find('\t', firstTab + 1);
    const size_t stampEnd = secondTab == std::string_view::npos ? line.size() : secondTab;
    list.Add(std::string(line.substr(0, firstTab)), std::string(line.substr(firstTab + 1, stampEnd - firstTab - 1)));
}

} // namespace

bool CScannedList::Load(const char* path)
{
    m_entries.clear();
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return false;
    std::string text;
    char chunk[16384];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, read);
    std::fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        AddLine(*this, std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool CScannedList::Add(std::string key, std::string stamp)
{
    if (key.empty())
        return false;
    return m_entries.try_emplace(std::move(key), std::move(stamp)).second;
}

bool CScannedList::Contains(const char* key, std::string_view stamp) const
{
    if (key == nullptr)
        return false;
    const auto found = m_entries.find(std::string_view(key));
    if (found == m_entries.end())
        return false;
    return !stamp.empty() && stamp == found->second;
}

bool ListFileWriter::Open(const char* path)
{
    Close();
    if (path == nullptr)
        return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        ::close(fd);
        return false;
    }
    m_path = path;
    m_written.clear();
    return true;
}

void ListFileWriter::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

bool ListFileWriter::WriteLine(const std::string& key, const std::string& stamp, bool flush)
{
    if (m_file == nullptr)
        return false;
    m_written.emplace_back(key, stamp);
    bool written = std::fwrite(key.data(), 1, key.size(), m_file) == key.size() && std::fputc('\t', m_file) != EOF &&
                   std::fwrite(stamp.data(), 1, stamp.size(), m_file) == stamp.size() && std::fputc('\n', m_file) != EOF;
    if (flush)
        written = Flush() && written;
    return written;
}

bool ListFileWriter::Flush()
{
    return m_file != nullptr && std::fflush(m_file) == 0;
}

bool ListFileWriter::WriteAll(const CScannedList& list)
{
    bool ok = true;
    for (const auto& [key, stamp] : list.GetEntries())
        ok = WriteLine(key, stamp) && ok;
    return ok;
}

CScannedList ListFileWriter::GetWrittenList() const
{
    CScannedList list;
    for (const auto& [key, stamp] : m_written)
        list.Add(key, stamp);
    return list;
}

bool ListFileWriter::RewriteWithout(const std::vector<std::string>& keys)
{
    if (m_file == nullptr)
        return false;
    const std::string path = m_path;
    std::vector<std::pair<std::string, std::string>> kept;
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
