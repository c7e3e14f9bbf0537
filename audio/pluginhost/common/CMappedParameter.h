#pragma once

#include "audio/pluginhost/common/CParameterListener.h"

namespace Vesk::Audio::PluginHost {

// The way back from a hosted parameter to the mapped control that drives it: while the user moves
// the parameter in the plug-in's own editor (between its begin and end capture), the mapped
// control follows, at the position that the table entry's range maps onto the parameter's
// position. Changes outside a gesture (automation, presets) are not fed back. Threads as its base.
class CMappedParameter : public CParameterListener {
public:
    // When the hosted parameter is in a gesture already, the control's capture begins at once.
    CMappedParameter(System::IThreadInvoker* invoker, DataModel::ICaptureParam* parameter, DataModel::ICaptureParam* control,
                     double min, double max);
    // Ends a capture this object began on the control, and forgets the control. Main thread.
    void Detach() override;
    ~CMappedParameter() override;

    // The control position for a hosted parameter position w under the range min..max (the
    // inverse of the mixer's min + c * (max - min)), clamped to 0..1; min itself when both are
    // equal.
    [[nodiscard]] static double ControlPosition(double w, double min, double max);

protected:
    void OnBeginCapture() override;
    void OnValueChanged() override;
    void OnEndCapture() override;
    void OnBeginCaptureInModel() override;
    void OnValueChangedInModel() override;
    void OnEndCaptureInModel() override;

private:
    DataModel::ICaptureParam* m_control;
    // Written and read on the notifying thread only.
    bool m_forwarding = false;
    // Whether this object began the control's capture (the invoker's thread): it ends only its own.
    bool m_controlCapture = false;
    double m_min;
    double m_max;
};

// A parameter's position (0..1) for a value, and back, through its position mapper (linear over
// its range when it has none).
[[nodiscard]] double ParamPositionOf(const DataModel::Objects::IConstParamInfo& info, double value);
[[nodiscard]] double ParamValueAt(const DataModel::Objects::IConstParamInfo& info, double position);

} // namespace Vesk::Audio::PluginHost
