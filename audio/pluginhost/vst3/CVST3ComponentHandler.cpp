/*
 * Passes a plug-in's edit notifications on to the parameter collection and the edit listener. Each
 * method loads the atomic pointers once into locals, so the pointer it tests is the one it uses
 * even if Clear runs in between. A call that finds a pointer it needs cleared does nothing and
 * still answers kResultOk.
 */
#include "audio/pluginhost/vst3/CVST3ComponentHandler.h"

#include "audio/pluginhost/vst3/CVST3HostParamsAdapter.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult CVST3ComponentHandler::beginEdit(ParamID id)
{
    CVST3HostParamsAdapter* params = m_params.load();
    IVST3EditListener* adapter = m_adapter.load();
    if (params == nullptr || adapter == nullptr)
        return kResultOk;
    // An id with no automatable parameter gives a negative index: no capture starts, but the
    // listener still hears of the gesture.
    const int index = params->FindAutomatableIndex(id);
    if (index >= 0)
        params->GetParam(index).BeginCapture();
    adapter->OnEditBegin();
    return kResultOk;
}

tresult CVST3ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    CVST3HostParamsAdapter* params = m_params.load();
    IVST3EditListener* adapter = m_adapter.load();
    if (params == nullptr || adapter == nullptr)
        return kResultOk;
    // The value is stored first, so a listener that reads the parameter on the notification finds
    // the new one.
    params->ApplyPluginEdit(id, valueNormalized);
    adapter->OnAutomaticChange();
    return kResultOk;
}

tresult CVST3ComponentHandler::endEdit(ParamID id)
{
    CVST3HostParamsAdapter* params = m_params.load();
    IVST3EditListener* adapter = m_adapter.load();
    if (params == nullptr || adapter == nullptr)
        return kResultOk;
    // Mirrors beginEdit, with the capture ended before the listener is told.
    const int index = params->FindAutomatableIndex(id);
    if (index >= 0)
        params->GetParam(index).EndCapture();
    adapter->OnEditEnd();
    return kResultOk;
}

tresult CVST3ComponentHandler::restartComponent(int32 flags)
{
    IVST3EditListener* adapter = m_adapter.load();
    // The flags are a bit set; restart requests without the changed-values bit have no effect
    // here.
    if (adapter != nullptr && (flags & kParamValuesChanged) != 0)
        adapter->OnAutomaticChange();
    return kResultOk;
}

tresult CVST3ComponentHandler::setDirty(TBool state)
{
    IVST3EditListener* adapter = m_adapter.load();
    // Only becoming dirty counts as a change; a cleared state is ignored.
    if (adapter != nullptr && state != 0)
        adapter->OnAutomaticChange();
    return kResultOk;
}

tresult CVST3ComponentHandler::startGroupEdit()
{
    // A group names no parameter, so no capture begins and only the listener is told.
    if (IVST3EditListener* adapter = m_adapter.load())
        adapter->OnEditBegin();
    return kResultOk;
}

tresult CVST3ComponentHandler::finishGroupEdit()
{
    if (IVST3EditListener* adapter = m_adapter.load())
        adapter->OnEditEnd();
    return kResultOk;
}

} // namespace Vesk::Audio::VST3Host
