#pragma once

#include <string>

#include "audio/pluginhost/vst3/TVST3Ptr.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// One factory program of a hosted plug-in: selecting it sets the program-change parameter to the
// program's normalised value, on the controller and, through the component handler, for the
// processor. Main thread.
class CVST3Preset {
public:
    CVST3Preset(std::string name, Steinberg::Vst::ParamID paramId, double value, Steinberg::Vst::IEditController* controller,
                Steinberg::Vst::IComponentHandler* handler)
        : m_name(std::move(name)), m_paramId(paramId), m_value(value),
          m_controller(TVST3Ptr<Steinberg::Vst::IEditController>::Share(controller)),
          m_handler(TVST3Ptr<Steinberg::Vst::IComponentHandler>::Share(handler))
    {
    }
    [[nodiscard]] const char* GetName() const { return m_name.c_str(); }
    [[nodiscard]] double GetValue() const { return m_value; }
    void Apply()
    {
        if (m_controller)
            m_controller->setParamNormalized(m_paramId, m_value);
        if (m_handler)
            m_handler->performEdit(m_paramId, m_value);
    }

private:
    std::string m_name;
    Steinberg::Vst::ParamID m_paramId;
    double m_value;
    TVST3Ptr<Steinberg::Vst::IEditController> m_controller;
    TVST3Ptr<Steinberg::Vst::IComponentHandler> m_handler;
};

} // namespace Vesk::Audio::VST3Host
