#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/datamodel/IConstObjectInfo.h"

namespace Vesk::DataModel {

// The capture contract: every observable value of the model (parameters, strings, curves,
// surfaces, custom properties) and everything standing in for one is reached through these
// interfaces. All inheritance is virtual so that an object reaching one interface along several
// paths holds it once.

// An observable value with the begin/end-capture protocol.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {
};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>, public virtual TIConstCaptureValue<T>, public virtual Core::ICapture {
};

// A capture value with a description record and a text form.
template <class T, class Info>
class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
    // Both getters denote the same record.
    virtual const IConstObjectInfo& GetObjectInfo() const = 0;
    virtual const Info& GetInfo() const = 0;
    // A new text (array new) that the caller deletes with array delete.
    virtual char* GetValueText() const = 0;
};

template <class T, class Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T> {
public:
    // Parses the text and sets the value; a text the object cannot read changes nothing.
    virtual void SetValueFromText(const char* text) = 0;
};

} // namespace Vesk::DataModel
