#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// The single-thread parameter: an observable double with a parameter record. Sets are clamped to
// the record's range while clip value is on (the default), and a narrowed range pulls the stored
// value into it at once. Used on one thread, without lock.
class CCaptureParam : public TCaptureObject<IConstParamInfo, CParamInfo, Core::CEventProvider> {
public:
    // A blank record (continuous, range 0..0) and the value 0.
    CCaptureParam();
    ~CCaptureParam() override;

    // A skin's "clip_value" of "false" turns clamping off for SetValue (not for SetValueFromText).
    void SetClipValue(bool clip) { m_clipValue = clip; }
    bool GetClipValue() const { return m_clipValue; }

protected:
    bool DoSetValue(double value) override;

private:
    void OnInfoChanged();

    bool m_clipValue = true;
    Core::TCommand<CCaptureParam> m_infoListener;
};

// Limits value to [min, max]; a NaN value or a NaN bound leaves the value as it is, a minimum
// above the maximum gives the maximum.
double ClampToRange(double value, double min, double max);

} // namespace Vesk::DataModel::Objects
