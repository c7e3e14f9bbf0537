/*
 * Walks a list of type names by index, with -1 for the end; First and Next call Load, which caches
 * the current format's text so that the pointer from GetValue holds until the next move.
 */
#include "framework/core/system/COSXClipboardFormatsIter.h"

#include <memory>

#include "framework/core/system/CClipboard.h"

namespace Vesk::System {

COSXClipboardFormatsIter::COSXClipboardFormatsIter(std::vector<std::string> types) : m_types(std::move(types)) {}

void COSXClipboardFormatsIter::Reset()
{
    m_index = -1;
    m_current.clear();
}

void COSXClipboardFormatsIter::First()
{
    m_index = m_types.empty() ? -1 : 0;
    Load();
}

void COSXClipboardFormatsIter::Next()
{
    if (m_index < 0)
        return;
    // With two types the index goes 0, 1, then 2 turns into -1 and Load leaves the text empty.
    ++m_index;
    if (m_index >= static_cast<int>(m_types.size()))
        m_index = -1;
    Load();
}

const char* COSXClipboardFormatsIter::GetValue() const
{
    return m_current.c_str();
}

void COSXClipboardFormatsIter::Load()
{
    m_current.clear();
    if (m_index < 0)
        return;
    const std::string& type = m_types[static_cast<size_t>(m_index)];
    std::unique_ptr<char[]> format(PasteboardTypeToFormat(type.c_str()));
    m_current = format ? format.get() : type;
}

} // namespace Vesk::System
