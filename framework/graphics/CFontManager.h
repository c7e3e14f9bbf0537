#pragma once

#include "framework/core/system/CCriticalSection.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/native/CNativeFont.h"

#include <atomic>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vesk::Graphics {

// Creates each distinct native font once and counts its users. The last few fonts let go by their
// last user rest, and a new user of the same description takes one again: an editor closed and
// opened again asks for the same few fonts, and fontconfig's match is the dearest part of making
// one. A resting font counts no user; the font files registered or unregistered since it came to
// rest let all the resting fonts go (a description may now match another face). Any thread: AcquireFont and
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

    // At most this many fonts rest, the oldest let go first.
    static constexpr std::size_t kRestingFonts = 16;
    // The resting font of a description, taken out of the rest; null when none rests.
    NativeFontRef TakeResting(const CFontDescription& key);
    void Rest(const CFontDescription& key, NativeFontRef font);

    System::CCriticalSection m_lock;
    std::unordered_map<CFontDescription, std::unique_ptr<Entry>, KeyHash, KeyEqual> m_fonts;
    // Oldest first; each holds the reference its last user's entry held.
    std::vector<std::pair<CFontDescription, NativeFontRef>> m_resting;
    // The registered font files' generation the resting fonts came to rest in.
    unsigned m_restingGeneration = 0;
    void LetRestingGo();
};

} // namespace Vesk::Graphics
