#include "audio/dsp/core/CStreamsSnapshot.h"

namespace Vesk::Audio::DSP {

void CStreamsSnapshot::Take(const IAudioStreams* source) noexcept
{
    m_source = source;
    m_kind = KindOf(source);
    m_owned = nullptr;
    m_map = nullptr;
    m_storage = nullptr;
    m_count = 0;
    m_changes = 0;
    switch (m_kind) {
    case EKind::Owned:
        m_owned = static_cast<const COwnedStreams*>(source);
        m_storage = m_owned->GetVector().GetItems();
        m_count = m_owned->GetVector().GetCount();
        break;
    case EKind::Map:
        // The interface is a virtual base of the map: reached through the object's own offset.
        m_map = static_cast<const CStreamMap*>(dynamic_cast<const void*>(source));
        m_storage = m_map->GetStorage();
        m_count = m_map->GetCount();
        m_changes = m_map->GetChanges();
        // A map whose items ask their sources may read other streams with nothing changed here.
        if (!m_map->HoldsElementsOnly())
            m_kind = EKind::None;
        break;
    case EKind::Views:
        m_storage = CAudioStreams::ViewsOf(*source);
        m_count = source->GetCount();
        break;
    case EKind::Absent:
    case EKind::None: break;
    }
}

} // namespace Vesk::Audio::DSP
