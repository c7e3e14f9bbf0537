// The plug-in side of the private extension between Lumbra's hosts and its plug-ins.
#include <cstring>

#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

namespace {

// Answers numbered commands, returning 1 for an accepted command and 0 for an unknown number or a
// buffer of the wrong size. Commands that carry data pass HasSize before the buffer is touched.
enum : int32_t {
    kReadLevel = 0,
    kTellHostLevel = 1,
    kBeginStateChange = 2,
    kEndStateChange = 3,
    kEditorZoom = 4,
    kReadBypass = 5,
};

// The size must match exactly: a zoom request with 4 bytes is refused, and so is one with 16.
bool HasSize(const void* data, const int32_t* size, int32_t wanted)
{
    return data != nullptr && size != nullptr && *size == wanted;
}

} // namespace

int32_t CAudioPluginInternalsBase::HandleExtension(int32_t command, void* data, int32_t* size)
{
    switch (command) {
    case kReadLevel: {
        if (!HasSize(data, size, 4))
            return 0;
        const int32_t level = kExtensionLevel;
        // Copying bytes makes no demand on the alignment of the caller's buffer.
        std::memcpy(data, &level, sizeof level);
        return 1;
    }
    case kTellHostLevel: return HasSize(data, size, 4) ? 1 : 0;
    case kBeginStateChange: BeginStateChange(); return 1;
    case kEndStateChange: EndStateChange(); return 1;
    case kEditorZoom: {
        if (!HasSize(data, size, 8))
            return 0;
        double factor = 1.0;
        std::memcpy(&factor, data, sizeof factor);
        // Without an interface the factor is dropped, yet the command still counts as handled.
        if (m_gui != nullptr)
            (void)m_gui->SetZoom(factor);
        return 1;
    }
    case kReadBypass: {
        if (!HasSize(data, size, 4))
            return 0;
        CParams* params = m_boundParams.load();
        // Parameter 0 is read as the bypass: 0.5 gives 0, 0.51 gives 1, and no bound parameters
        // give 0.
        const int32_t bypassed = params != nullptr && params->GetCount() > 0 && params->GetAt(0).GetValue() > 0.5 ? 1 : 0;
        std::memcpy(data, &bypassed, sizeof bypassed);
        return 1;
    }
    default: return 0;
    }
}

} // namespace Vesk::Audio::Plugin
