/*
 * Keeps an element's channel layout in step with its channel count. A read builds the layout if
 * there is none or if the stored tag no longer fits the count, so a format change needs no
 * separate reset. A write is accepted only when its tag stands for the current count.
 */
#include "plugins/au/CAUPlugLayoutElement.h"

#include <algorithm>

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;

namespace {
// Channels in order without roles; the low 16 bits give the count.
constexpr AU::AudioChannelLayoutTag kDiscreteInOrder = 147u << 16;
} // namespace

CAUPlugLayoutElement::CAUPlugLayoutElement(const AU::AudioStreamBasicDescription& format,
                                           const std::vector<AU::AudioChannelLayoutTag>& tags)
    : CAUElement(format), m_tags(tags)
{
}

uint32_t CAUPlugLayoutElement::GetChannelLayoutTags(AU::AudioChannelLayoutTag* tags) const
{
    if (tags != nullptr)
        std::copy(m_tags.begin(), m_tags.end(), tags);
    return static_cast<uint32_t>(m_tags.size());
}

void CAUPlugLayoutElement::MakeLayout()
{
    m_layout = AU::AudioChannelLayout{};
    // For two channels this gives (147 << 16) | 2 = 9633794.
    m_layout.mChannelLayoutTag = kDiscreteInOrder | (GetChannels() & 0xFFFFu);
    m_hasLayout = true;
}

uint32_t CAUPlugLayoutElement::GetAudioChannelLayout(AU::AudioChannelLayout* layout, bool& writable)
{
    // A layout set earlier goes stale when the channel count changes, so it is checked at each
    // read.
    if (!m_hasLayout || AU::ChannelLayoutTagChannels(m_layout.mChannelLayoutTag) != GetChannels())
        MakeLayout();
    if (layout != nullptr)
        *layout = m_layout;
    writable = true;
    return sizeof(AU::AudioChannelLayout);
}

AU::OSStatus CAUPlugLayoutElement::SetAudioChannelLayout(const AU::AudioChannelLayout& layout)
{
    if (!m_hasLayout)
        MakeLayout();
    if (AU::ChannelLayoutTagChannels(layout.mChannelLayoutTag) != GetChannels())
        return AU::kAudioUnitErr_InvalidPropertyValue;
    m_layout = layout;
    return AU::noErr;
}

AU::OSStatus CAUPlugLayoutElement::RemoveAudioChannelLayout()
{
    // Only the flag is cleared; the next read builds a discrete layout again.
    m_hasLayout = false;
    return AU::noErr;
}

} // namespace VeskExt::AUPlugin
