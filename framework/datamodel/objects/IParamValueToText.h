#pragma once

#include <memory>

#include "framework/core/core/CCharString.h"

namespace Vesk::DataModel::Objects {

// Turns a parameter value into the text shown to the user and a typed text back into a value.
class IParamValueToText {
public:
    // A new NUL-terminated text (array new) owned by the caller.
    virtual char* ValueToText(double value) const = 0;
    // Appends the same text to out. Converters that can write it in place say so here; the
    // default goes through ValueToText.
    virtual void AppendValueText(double value, Core::CCharString& out) const
    {
        const std::unique_ptr<char[]> text(ValueToText(value));
        if (text != nullptr)
            out.Append(text.get());
    }
    // True when the text was understood; value is meaningful only then.
    virtual bool TextToValue(const char* text, double& value) const = 0;
    // An independent copy owned by the caller (listeners are not copied).
    virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() = default;
};

} // namespace Vesk::DataModel::Objects
