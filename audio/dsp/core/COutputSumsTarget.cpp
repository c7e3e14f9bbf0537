/*
 * Decides at each block whether a caller's output streams can hold the sums directly, and silences
 * them if so. TakeSilenced reuses the stream pointers cached in m_taken while the snapshot still
 * matches, and has TakeStreams rebuild them otherwise. Setup must come first, as it fixes how many
 * streams the outputs have to hold.
 */
#include "audio/dsp/core/COutputSumsTarget.h"

#include <typeinfo>

namespace Vesk::Audio::DSP {

void COutputSumsTarget::Setup(int32_t count)
{
    m_taken.assign(static_cast<size_t>(count > 0 ? count : 0), STaken{});
    m_takenFrom.Forget();
}

bool COutputSumsTarget::TakeSilenced(IAudioStreams* outputs, int32_t n) noexcept
{
    if (outputs == nullptr || n < 1)
        return false;
    if (!m_takenFrom.Matches(outputs) && !TakeStreams(*outputs))
        return false;
    // The streams stay, but not always their length or their layout.
    using S = CDynamicAudioStream;
    for (const STaken& taken : m_taken) {
        if (!Fits(taken, n))
            return false;
        // A stream of neither known kind has both pointers null, so it is set silent every time.
        if ((taken.view != nullptr && taken.view->IsSilent()) || (taken.owned != nullptr && taken.owned->S::IsSilent()))
            continue;
        taken.stream->SetSilent(true);
    }
    return true;
}

bool COutputSumsTarget::TakeStreams(IAudioStreams& outputs) noexcept
{
    // Forgotten before any entry changes, so that a refusal halfway leaves no snapshot matching
    // half-filled entries.
    m_takenFrom.Forget();
    const auto count = static_cast<int32_t>(m_taken.size());
    if (outputs.GetCount() != count)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        IAudioStream& stream = outputs.GetAt(i);
        // One stream listed twice would receive two sums on top of each other.
        for (int32_t k = 0; k < i; ++k)
            if (m_taken[static_cast<size_t>(k)].stream == &stream)
                return false;
        // The two kinds told by their exact type, as the stream utilities tell them, answer
        // without the table.
        const std::type_info& type = typeid(stream);
        STaken& taken = m_taken[static_cast<size_t>(i)];
        taken.stream = &stream;
        taken.view = &type == &typeid(CAudioStream) ? static_cast<const CAudioStream*>(&stream) : nullptr;
        taken.owned = &type == &typeid(CDynamicAudioStream) ? static_cast<const CDynamicAudioStream*>(&stream) : nullptr;
    }
    m_takenFrom.Take(&outputs);
    return true;
}

} // namespace Vesk::Audio::DSP
