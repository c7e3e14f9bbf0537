#include "audio/pluginhost/common/CScannedList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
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
        std::string_view line = std::string_view(text).substr(start, end - start);
        // A list that went through a tool writing CRLF: no key or stamp holds a "\r".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_entries.push_back(SplitLine(line));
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
    auto file = std::make_unique<System::CReplacingFile>(path);
    if (!file->Open())
        return false;
    m_file = std::move(file);
    m_path = path;
    m_written.clear();
    m_held.clear();
    m_writing = false;
    return true;
}

bool ListFileWriter::HoldsHeldLines() const
{
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // One byte more than the held lines: a longer file differs.
    std::string content(m_held.size() + 1, '\0');
    const size_t read = std::fread(content.data(), 1, content.size(), file);
    std::fclose(file);
    return read == m_held.size() && content.compare(0, read, m_held) == 0;
}

bool ListFileWriter::StartWriting()
{
    if (m_writing)
        return m_file->GetFile() != nullptr;
    m_writing = true;
    // The held lines replace the old list in one step; what follows is appended to the new list.
    const bool written = m_file->Write(m_held.data(), m_held.size()) && m_file->Commit();
    m_held.clear();
    return written;
}

void ListFileWriter::Close()
{
    if (m_file == nullptr)
        return;
    if (!m_writing && !HoldsHeldLines())
        (void)StartWriting();
    (void)m_file->Close();
    m_file.reset();
    m_held.clear();
}

bool ListFileWriter::WriteLine(const std::string& key, const std::string& stamp, bool flush)
{
    if (m_file == nullptr || !IsListableText(key) || !IsListableText(stamp))
        return false;
    m_written.emplace_back(key, stamp);
    const std::string line = key + '\t' + stamp + '\n';
    if (!m_writing) {
        m_held += line;
        return !flush || Flush();
    }
    const bool written = m_file->Write(line.data(), line.size());
    return (!flush || Flush()) && written;
}

bool ListFileWriter::Flush()
{
    return m_file != nullptr && StartWriting() && std::fflush(m_file->GetFile()) == 0;
}

bool ListFileWriter::WriteAll(const CScannedList& list)
{
    bool ok = true;
    for (const auto& [key, stamp] : list.GetEntries())
        ok = WriteLine(key, stamp, false) && ok;
    return Flush() && ok;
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
        ok = WriteLine(key, stamp, false) && ok;
    return Flush() && ok;
}

} // namespace Vesk::Audio::PluginHost
