/*
 * Steps through a module's factory classes and stops only at those in the audio-effect category.
 * First loads the module if needed, reads the factory's details and uses Next to find the first
 * match; the getters then answer from copies kept in the iterator. Exceptions thrown by the
 * factory calls are caught and end the listing or blank the factory details.
 */
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"

#include <algorithm>

#include "audio/pluginhost/vst3/VST3Text.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;

namespace {

// The most classes read from one factory.
constexpr int32 kMaxClasses = 100000;

} // namespace

void CVST3ShellIterator::First()
{
    // -1 is what IsEnd tests, so a failed load leaves the iterator at the end; it also makes Next
    // begin at class 0.
    m_index = -1;
    if (!m_module.IsLoaded() && !m_module.Load(m_path.c_str()))
        return;
    try {
        m_factoryInfo = PFactoryInfo{};
        // Cleared again on failure, so that a half-filled structure cannot supply the vendor name.
        if (m_module.GetFactory()->getFactoryInfo(&m_factoryInfo) != kResultOk)
            m_factoryInfo = PFactoryInfo{};
    } catch (...) {
        m_factoryInfo = PFactoryInfo{};
    }
    Next();
}

void CVST3ShellIterator::Next()
{
    if (!m_module.IsLoaded())
        return;
    try {
        const int32 count = std::min(m_module.GetFactory()->countClasses(), kMaxClasses);
        for (int32 i = m_index + 1; i < count; ++i) {
            PClassInfo info{};
            if (m_module.GetFactory()->getClassInfo(i, &info) == kResultOk &&
                CharFieldToString(info.category) == kVstAudioEffectClass) {
                m_class = info;
                m_index = i;
                return;
            }
        }
    } catch (...) {
    }
    // Reached when no further class matches or the factory threw.
    m_index = -1;
}

void CVST3ShellIterator::Reset()
{
    m_module.LetGo();
    m_index = -1;
}

std::string CVST3ShellIterator::GetName() const
{
    return CharFieldToString(m_class.name);
}

std::string CVST3ShellIterator::GetVendor() const
{
    return CharFieldToString(m_factoryInfo.vendor);
}

} // namespace Vesk::Audio::VST3Host
