#pragma once

#include <vector>

#include "platform/audiounit/CAUElement.h"

namespace VeskExt::AUPlugin {

// An input or output element of the plug in a host that needs channel layouts answered (see
// CAUPlug::IsHostLive): it offers its side's tag list and keeps one layout of its own, made for
// its channel count when asked and accepted only with a tag of that count.
// `CAUPlugInputElement` and `CAUPlugOutputElement` of the product's design are this class.
class CAUPlugLayoutElement : public Vesk::Platform::AU::CAUElement {
public:
    // tags: the plug's list for this side (it outlives the element).
    CAUPlugLayoutElement(const Vesk::Platform::AU::AudioStreamBasicDescription& format,
                         const std::vector<Vesk::Platform::AU::AudioChannelLayoutTag>& tags);

    uint32_t GetChannelLayoutTags(Vesk::Platform::AU::AudioChannelLayoutTag* tags) const override;
    uint32_t GetAudioChannelLayout(Vesk::Platform::AU::AudioChannelLayout* layout, bool& writable) override;
    Vesk::Platform::AU::OSStatus SetAudioChannelLayout(const Vesk::Platform::AU::AudioChannelLayout& layout) override;
    Vesk::Platform::AU::OSStatus RemoveAudioChannelLayout() override;

private:
    void MakeLayout();

    const std::vector<Vesk::Platform::AU::AudioChannelLayoutTag>& m_tags;
    Vesk::Platform::AU::AudioChannelLayout m_layout{};
    bool m_hasLayout = false;
};

} // namespace VeskExt::AUPlugin
