#pragma once

#include <string>

#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/ParamPositionFunctions.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/events/TCommand.h"
#include "platform/aax/CAaxParameter.h"
#include "plugins/aax/CAAXPluginDisplayDelegate.h"

namespace VeskExt::AAXPlugin {

// One core parameter as an AAX host parameter: its identifier, names, steps and type come from
// the core's parameter; values from the host reach the core without an echo, the core's own
// changes and gestures reach the host through its automation (output parameters keep their value
// for the host to read, and go as automation only when their MIDI controller setting allows it).
// It is also the adapter (`CAAXPluginParamAdapter` of the product's design) and its taper
// (`CAAXCustomTaperDelegate`: ToNormalized, ToPlain, Constrain).
class CAAXPluginParameter : public Vesk::Platform::Aax::CAaxParameter {
public:
    using CParam = Vesk::Audio::Plugin::CParamAdapter;
    static constexpr int kContinuousSteps = 1024;

    // Main thread: over param (not owned; it must outlive this parameter), named prefix + name.
    CAAXPluginParameter(CParam& param, const std::string& identifier, const std::string& prefix, bool output);
    ~CAAXPluginParameter() override;

    // Main thread: an output parameter's MIDI controller setting (not owned; null: none). Its
    // "automationEnabled" lets the core's changes reach the host as automation.
    void SetOutputSetting(const Vesk::Audio::Plugin::IMIDICCSetting* setting) { m_outputSetting = setting; }
    // Any thread: the host's change of the normalised value.
    void UpdateNormalizedValue(double x) override;
    // Main thread: the name as prefix + name with its shortened forms (16 for prefix + name, 8
    // and 4 for the name alone).
    void SetNames(const std::string& prefix, const std::string& name);

    [[nodiscard]] double ToNormalized(double plain) const;
    [[nodiscard]] double ToPlain(double normalized) const;
    // Snaps a plain value as the value type asks: booleans and triggers to the nearer end,
    // integers to the nearest one.
    [[nodiscard]] double Constrain(double plain) const;
    [[nodiscard]] CParam& GetParam() { return m_param; }
    [[nodiscard]] const CAAXPluginDisplayDelegate& GetDisplay() const { return m_display; }

    // The steps of a parameter (2 for switches, the count of integers, 1024 otherwise).
    [[nodiscard]] static int StepsOf(const Vesk::DataModel::Objects::IConstParamInfo& info);

    // Any thread: the wrapped parameter's gesture began or ended (the core processor's
    // notices tell of it through the owner's relay).
    void OnBeginCapture();
    void OnEndCapture();
    // Any thread: the wrapped parameter's value changed (not by the host's own set).
    void OnValueChanged();

private:
    CParam& m_param;
    bool m_output;
    Vesk::Audio::Plugin::CMIDIRange m_range;
    CAAXPluginDisplayDelegate m_display;
    const Vesk::Audio::Plugin::IMIDICCSetting* m_outputSetting = nullptr;
};

} // namespace VeskExt::AAXPlugin
