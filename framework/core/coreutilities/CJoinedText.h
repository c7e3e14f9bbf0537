#pragma once
// Texts joined into one NUL-terminated text without a heap block when it fits kStackBytes (the
// usual case: a look-up name such as "<id>.<prefix>reverse" or "<image>:alpha"), else in a string
// of its own. Null parts count as empty. For a name made to look something up and then dropped:
// it lives on the caller's stack and can be neither copied nor moved.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Vesk::CoreUtilities {

class CJoinedText {
public:
    static constexpr std::size_t kStackBytes = 256;

    CJoinedText(std::initializer_list<const char*> parts)
    {
        // Each part is measured once: the first sizes are kept for the copy.
        std::size_t sizes[kKeptSizes];
        std::size_t length = 0;
        std::size_t k = 0;
        for (const char* part : parts) {
            const std::size_t size = SizeOf(part);
            if (k < kKeptSizes)
                sizes[k] = size;
            ++k;
            length += size;
        }
        char* at = m_stack;
        if (length >= kStackBytes) {
            m_heap.resize(length);
            at = m_heap.data();
        }
        m_text = at;
        m_length = length;
        k = 0;
        for (const char* part : parts) {
            const std::size_t size = k < kKeptSizes ? sizes[k] : SizeOf(part);
            ++k;
            if (size != 0)
                std::memcpy(at, part, size);
            at += size;
        }
        *at = '\0';
    }
    CJoinedText(const CJoinedText&) = delete;
    CJoinedText& operator=(const CJoinedText&) = delete;

    [[nodiscard]] const char* c_str() const { return m_text; }
    [[nodiscard]] std::string_view view() const { return {m_text, m_length}; }

private:
    static constexpr std::size_t kKeptSizes = 8;
    static std::size_t SizeOf(const char* part) { return part != nullptr ? std::strlen(part) : 0; }

    char m_stack[kStackBytes];
    std::string m_heap;
    const char* m_text = nullptr;
    std::size_t m_length = 0;
};

} // namespace Vesk::CoreUtilities
