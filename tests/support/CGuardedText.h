#pragma once
// A copy of a text whose terminator is the last readable byte: the page after it is inaccessible,
// so any read past the terminator faults at once, also inside libraries the sanitizers do not see.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace Vesk::TestSupport {

class CGuardedText {
public:
    explicit CGuardedText(const char* text)
    {
        const std::size_t bytes = std::strlen(text) + 1;
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        m_size = (bytes + page - 1) / page * page + page;
        m_map = static_cast<char*>(mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (m_map == MAP_FAILED) {
            m_map = nullptr;
            return;
        }
        (void)mprotect(m_map + m_size - page, page, PROT_NONE);
        m_text = m_map + m_size - page - bytes;
        std::memcpy(m_text, text, bytes);
    }
    ~CGuardedText()
    {
        if (m_map != nullptr)
            munmap(m_map, m_size);
    }
    CGuardedText(const CGuardedText&) = delete;
    CGuardedText& operator=(const CGuardedText&) = delete;

    // Null when the pages could not be mapped.
    [[nodiscard]] const char* Get() const { return m_text; }

private:
    char* m_map = nullptr;
    char* m_text = nullptr;
    std::size_t m_size = 0;
};

} // namespace Vesk::TestSupport
