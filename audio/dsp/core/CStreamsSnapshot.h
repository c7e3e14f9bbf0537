#pragma once

#include <cstdint>
#include <typeinfo>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "framework/core/containers/TVectorMapper.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP {

// What a map made from a stream vector remembers of that vector, so that at the next block it
// can tell without asking the vector for its streams whether they are still the ones it took:
// the same vector of the same kind at the same count, with the same storage and, for a map, the
// same change count. It vouches only for kinds whose streams cannot move unseen: a collection of
// owned streams (they move only with the collection's storage), a block of views (fixed for its
// life), and a stream map that holds its elements (TVectorMapper::HoldsElementsOnly). Any other
// vector never matches, and its reader maps it again at every block. The kinds are told by
// their exact type, as the stream utilities tell them: a vector whose type identity came from
// another shared object is not vouched for.
// Audio thread: no allocation, no lock (every method).
class CStreamsSnapshot {
public:
    // Remembers source as it is now.
    void Take(const IAudioStreams* source) noexcept;
    // Nothing matches until the next Take (set-up, or streams of the reader's own changed).
    void Forget() noexcept { m_kind = EKind::None; }
    // Whether source is the vector taken, holding the streams it held then.
    [[nodiscard]] bool Matches(const IAudioStreams* source) const noexcept
    {
        if (m_kind == EKind::None || source != m_source || KindOf(source) != m_kind)
            return false;
        switch (m_kind) {
        case EKind::Owned: return m_owned->GetVector().GetItems() == m_storage && m_owned->GetVector().GetCount() == m_count;
        case EKind::Map:
            return m_map->GetChanges() == m_changes && m_map->GetCount() == m_count && m_map->GetStorage() == m_storage &&
                   m_map->HoldsElementsOnly();
        case EKind::Views: return CAudioStreams::ViewsOf(*source) == m_storage && source->GetCount() == m_count;
        case EKind::Absent: return true;
        case EKind::None: break;
        }
        return false;
    }

private:
    using COwnedStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    using CStreamMap = Containers::TVectorMapper<IAudioStream, IAudioStreams>;
    enum class EKind : uint8_t { None, Absent, Owned, Map, Views };

    [[nodiscard]] static EKind KindOf(const IAudioStreams* source) noexcept
    {
        if (source == nullptr)
            return EKind::Absent;
        const std::type_info& type = typeid(*source);
        if (&type == &typeid(COwnedStreams))
            return EKind::Owned;
        if (&type == &typeid(CStreamMap))
            return EKind::Map;
        if (&type == &typeid(CAudioStreams))
            return EKind::Views;
        return EKind::None;
    }

    const IAudioStreams* m_source = nullptr;
    // The source as its kind (set by Take, read only while the source is still of that kind).
    const COwnedStreams* m_owned = nullptr;
    const CStreamMap* m_map = nullptr;
    const void* m_storage = nullptr;
    int32_t m_count = 0;
    uint32_t m_changes = 0;
    EKind m_kind = EKind::None;
};

} // namespace Vesk::Audio::DSP
