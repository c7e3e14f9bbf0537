#pragma once
// The mapping between a MIDI position (0..1) and a parameter value for one MIDI CC setting: the
// position passes the setting's response curve and is scaled between the parameter positions of
// the setting's min and max, then the parameter's position mapper gives the value.

#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/ResponseFunctions.h"

namespace Vesk::Audio::Plugin {

// The fields of a setting that the mapping reads, with the curve's two functions looked up, so
// that the audio thread can keep them in a plain record.
struct CMIDIRange {
    double min = 0.0;
    double max = 0.0;
    // The curve's forward (MIDI position to parameter position) and inverse functions; shared
    // library instances.
    const Math::IFunction* toValue = nullptr;
    const Math::IFunction* toPosition = nullptr;
    // The parameter positions of min and max, when known (see ResolvePositions).
    bool hasPositions = false;
    double low = 0.0;
    double high = 0.0;

    static CMIDIRange Make(int curve, double min, double max)
    {
        CMIDIRange range{min, max, nullptr, nullptr, false, 0.0, 0.0};
        DataModel::Objects::GetResponseFunctions(curve, range.toValue, range.toPosition);
        return range;
    }
    static CMIDIRange FromSetting(const IMIDICCSetting& setting)
    {
        return Make(setting.GetCurve(), setting.GetMin(), setting.GetMax());
    }
    // The range from min to max without a response curve (the parameter's own position mapping),
    // as Make(-1, min, max) gives it, with the curve's functions looked up once. Any thread; no
    // allocation.
    static CMIDIRange Identity(double min, double max);
};

// Any thread; no allocation. Keeps the parameter positions of min and max in the range, for a
// parameter whose position mapper does not change while the range is used.
void ResolvePositions(const DataModel::Objects::IConstParamInfo& info, CMIDIRange& range) noexcept;
// Any thread; no allocation. The value of a MIDI position.
[[nodiscard]] double ParamPositionToValue(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                                          double position) noexcept;
// Any thread; no allocation. The MIDI position (0..1) of a value; with min equal to max, the
// inverse curve of the clamped distance from min's position.
[[nodiscard]] double ParamValueToPosition(const DataModel::Objects::IConstParamInfo& info, const CMIDIRange& range,
                                          double value) noexcept;

// Any thread; no allocation. The two conversions with the parameter's position mapper already
// looked up (info.GetPositionMapper(), null for none), for callers that convert both ways at once.
[[nodiscard]] double ParamPositionToValue(const DataModel::Objects::IConstParamInfo& info,
                                          const DataModel::Objects::IParamPositionMapper* mapper, const CMIDIRange& range,
                                          double position) noexcept;
[[nodiscard]] double ParamValueToPosition(const DataModel::Objects::IConstParamInfo& info,
                                          const DataModel::Objects::IParamPositionMapper* mapper, const CMIDIRange& range,
                                          double value) noexcept;

[[nodiscard]] inline double ParamPositionToValue(const DataModel::Objects::IConstParamInfo& info, const IMIDICCSetting& setting,
                                                 double position) noexcept
{
    return ParamPositionToValue(info, CMIDIRange::FromSetting(setting), position);
}
[[nodiscard]] inline double ParamValueToPosition(const DataModel::Objects::IConstParamInfo& info, const IMIDICCSetting& setting,
                                                 double value) noexcept
{
    return ParamValueToPosition(info, CMIDIRange::FromSetting(setting), value);
}

} // namespace Vesk::Audio::Plugin
