#pragma once

#include <atomic>

#include "audio/pluginhost/vst3/TVST3Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

class CVST3HostParamsAdapter;

// What the component handler reports to its plug-in adapter: edit gestures and unbracketed
// changes.
class IVST3EditListener {
public:
    // Any thread.
    virtual void OnEditBegin() = 0;
    virtual void OnEditEnd() = 0;
    virtual void OnAutomaticChange() = 0;
    virtual ~IVST3EditListener() = default;
};

// The host's answer to a plug-in controller's edit notifications: values the plug-in set reach
// the parameter collection (and from there the processor); gestures reach the parameters'
// captures and the adapter. Calls may arrive on any thread the plug-in chooses; after Clear every
// call returns at once.
class CVST3ComponentHandler
    : public TVST3Object<Steinberg::Vst::IComponentHandler, Steinberg::Vst::IComponentHandler2, Steinberg::Vst::IUnitHandler> {
public:
    CVST3ComponentHandler(CVST3HostParamsAdapter* params, IVST3EditListener* adapter) : m_params(params), m_adapter(adapter) {}
    // Set-up only: forgets the collection and the adapter.
    void Clear()
    {
        m_params.store(nullptr);
        m_adapter.store(nullptr);
    }

    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult restartComponent(Steinberg::int32 flags) override;
    Steinberg::tresult setDirty(Steinberg::TBool state) override;
    Steinberg::tresult requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kNotImplemented; }
    Steinberg::tresult startGroupEdit() override;
    Steinberg::tresult finishGroupEdit() override;
    Steinberg::tresult notifyUnitSelection(Steinberg::Vst::UnitID) override { return Steinberg::kResultOk; }
    Steinberg::tresult notifyProgramListChange(Steinberg::Vst::ProgramListID, Steinberg::int32) override
    {
        return Steinberg::kResultOk;
    }

private:
    ~CVST3ComponentHandler() override = default;
    std::atomic<CVST3HostParamsAdapter*> m_params;
    std::atomic<IVST3EditListener*> m_adapter;
};

} // namespace Vesk::Audio::VST3Host
