#pragma once
// The capture faces of value factories: a value factory (readers get copies) that also carries
// the capture protocol and, for the object forms, an information record and a text form.

#include "framework/core/core/ICapture.h"
#include "framework/core/core/TIValueFactory.h"
#include "framework/core/datamodel/IConstObjectInfo.h"

namespace Vesk::DataModel {

template <class T>
class TIConstCaptureValueFactory : public virtual Core::TIConstValueFactory<T>, public virtual Core::IConstCapture {
};

template <class T>
class TICaptureValueFactory : public virtual Core::TIValueFactory<T>,
                              public virtual TIConstCaptureValueFactory<T>,
                              public virtual Core::ICapture {
};

template <class T, class IConstInfo>
class TIConstCaptureObjectFactory : public virtual TIConstCaptureValueFactory<T> {
public:
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const IConstInfo& GetInfo() const = 0;
    // A new[] text of the current value, owned by the caller.
    [[nodiscard]] virtual char* GetValueText() const = 0;
};

template <class T, class IConstInfo>
class TICaptureObjectFactory : public virtual TIConstCaptureObjectFactory<T, IConstInfo>,
                               public virtual TICaptureValueFactory<T> {
public:
    // Texts: sets the value from the text; other kinds have no text form and ignore it.
    virtual void SetValueFromText(const char* text) = 0;
};

} // namespace Vesk::DataModel
