/*
 * Walks a folder with opendir and readdir; a null m_stream is the one end state, so First and Next
 * fall back to Reset as soon as no entry is left.
 */
#include "framework/core/system/CDirectoryWalker.h"

namespace Vesk::System {

CDirectoryWalker::CDirectoryWalker(const char* folder) : m_folder(folder) {}

CDirectoryWalker::~CDirectoryWalker()
{
    Reset();
}

bool CDirectoryWalker::IsEnd() const
{
    return m_stream == nullptr;
}

void CDirectoryWalker::Reset()
{
    if (m_stream)
        closedir(m_stream);
    m_stream = nullptr;
    m_entry = nullptr;
}

void CDirectoryWalker::First()
{
    Reset();
    m_stream = opendir(m_folder.GetString());
    if (m_stream) {
        m_entry = readdir(m_stream);
        if (!m_entry)
            Reset();
    }
}

void CDirectoryWalker::Next()
{
    if (!m_stream)
        return;
    m_entry = readdir(m_stream);
    if (!m_entry)
        Reset();
}

const char* CDirectoryWalker::GetValue() const
{
    // The name belongs to the open stream, so it must be copied to outlast the next First, Next or
    // Reset.
    return m_entry ? m_entry->d_name : nullptr;
}

bool CDirectoryWalker::IsDirectory() const
{
    return m_entry && m_entry->d_type == DT_DIR;
}

} // namespace Vesk::System
