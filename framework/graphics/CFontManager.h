#pragma once

#include "framework/core/system/CCriticalSection.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/native/CNativeFont.h"

#include <atomic>
#include <memory>
#include <unordered_map>

namespace Vesk::Graphics {

// Creates each distinct native font once and counts its users. Any thread: AcquireFont and
// ReleaseFont are serialised by the manager's critical section.
class CFontManager {
public:
    CFontManager();
    virtual ~CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // Any thread. The font stays owned by the manager until the matching ReleaseFont; may be null.
    virtual NativeFontRef AcquireFont(const IFontDescription& description);
    // Any thread. Nothing for a description the manager does not hold.
    virtual void ReleaseFont(const IFontDescription& description);
    // Any thread. The use count of the entry for the description; 0 when there is none.
    int GetUseCount(const IFontDescription& description);

private:
    struct Entry {
        bool ownsFont = true;
        NativeFontRef font = nullptr;
        std::atomic<std::int32_t> useCount{1};
    };
    struct KeyHash {
        std::size_t operator()(const CFontDescription& d) const { return CFontDescription::KeyHash(d); }
    };
    struct KeyEqual {
        bool operator()(const CFontDescription& a, const CFontDescription& b) const { return CFontDescription::KeyEquals(a, b); }
    };

    System::CCriticalSection m_lock;
    std::unordered_map<CFontDescription, std::unique_ptr<Entry>, KeyHash, KeyEqual> m_fonts;
};

} // namespace Vesk::Graphics
