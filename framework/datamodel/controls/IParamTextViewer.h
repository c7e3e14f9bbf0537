#pragma once

#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel::Controls {

// A parameter shown as text: the value is the current text, its changed event fires when the
// text changes.
class IParamTextViewer : public virtual Core::TIConstValue<const char*>, public virtual Core::IDisconnect {
public:
    virtual const IConstCaptureParam* GetParam() const = 0;
};

// The editing form: typed text goes to the parameter; gestures bracket the edits.
class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*> {
public:
    virtual ICaptureParam* GetWritableParam() const = 0;
};

} // namespace Vesk::DataModel::Controls
