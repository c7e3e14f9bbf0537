/*
 * Keeps one process-wide gate pointer in an atomic, so setting and reading it need no lock; the
 * gate itself is not owned.
 */
#include "audio/pluginhost/common/DocumentPathGate.h"

#include <atomic>

namespace Vesk::Audio::PluginHost {

namespace {

std::atomic<CPluginPathGate*>& Gate()
{
    static std::atomic<CPluginPathGate*> gate{nullptr};
    return gate;
}

} // namespace

void SetDocumentPathGate(CPluginPathGate* gate)
{
    Gate().store(gate);
}

CPluginPathGate* GetDocumentPathGate()
{
    return Gate().load();
}

} // namespace Vesk::Audio::PluginHost
