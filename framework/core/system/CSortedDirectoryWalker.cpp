#include "framework/core/system/CSortedDirectoryWalker.h"

#include <cstring>

#include "framework/core/system/CDirectoryWalker.h"

namespace Vesk::System {

namespace {

// Top-down merge sort: stable, and safe whatever the comparison answers.
template <typename T, typename Less>
void MergeSort(std::vector<T>& items, Less less)
{
    if (items.size() < 2)
        return;
    std::vector<T> scratch;
    scratch.reserve(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        scratch.clear();
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            size_t mid = std::min(lo + width, items.size());
            size_t hi = std::min(lo + 2 * width, items.size());
            size_t i = lo, j = mid;
            while (i < mid && j < hi)
                scratch.push_back(std::move(less(items[j], items[i]) ? items[j++] : items[i++]));
            while (i < mid)
                scratch.push_back(std::move(items[i++]));
            while (j < hi)
                scratch.push_back(std::move(items[j++]));
        }
        items.swap(scratch);
    }
}

} // namespace

CSortedDirectoryWalker::CSortedDirectoryWalker(const char* folder, int sortMode) : m_folder(folder), m_sortMode(sortMode) {}

bool CSortedDirectoryWalker::Precedes(const char* a, const char* b, int sortMode)
{
    if (sortMode == kSortByStem) {
        const char* da = std::strrchr(a, '.');
        const char* db = std::strrchr(b, '.');
        if (da && db) {
            size_t dx = static_cast<size_t>(da - a);
            size_t dy = static_cast<size_t>(db - b);
            int c = std::strncmp(a, b, std::min(dx, dy));
            return c < 0 || (c == 0 && dx < dy);
        }
    }
    return std::strcmp(a, b) < 0;
}

bool CSortedDirectoryWalker::IsEnd() const
{
    return m_cursor >= m_entries.size();
}

void CSortedDirectoryWalker::Reset()
{
    m_cursor = m_entries.size();
}

void CSortedDirectoryWalker::First()
{
    m_entries.clear();
    CDirectoryWalker walker(m_folder.GetString());
    for (walker.First(); !walker.IsEnd(); walker.Next())
        m_entries.push_back(SEntry{Core::CCharString(walker.GetValue()), walker.IsDirectory()});
    const int mode = m_sortMode;
    MergeSort(m_entries,
              [mode](const SEntry& x, const SEntry& y) { return Precedes(x.name.GetString(), y.name.GetString(), mode); });
    m_cursor = 0;
}

void CSortedDirectoryWalker::Next()
{
    if (m_cursor < m_entries.size())
        ++m_cursor;
}

const char* CSortedDirectoryWalker::GetValue() const
{
    return IsEnd() ? nullptr : m_entries[m_cursor].name.GetString();
}

bool CSortedDirectoryWalker::IsDirectory() const
{
    return !IsEnd() && m_entries[m_cursor].isFolder;
}

} // namespace Vesk::System
