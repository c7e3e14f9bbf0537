#pragma once

namespace Vesk::DataModel::Objects {

// Turns a parameter value into the text shown to the user and a typed text back into a value.
class IParamValueToText {
public:
    // A new NUL-terminated text (array new) owned by the caller.
    virtual char* ValueToText(double value) const = 0;
    // True when the text was understood; value is meaningful only then.
    virtual bool TextToValue(const char* text, double& value) const = 0;
    // An independent copy owned by the caller (listeners are not copied).
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

} // namespace Vesk::DataModel::Objects
