#pragma once

#include <functional>

#include "framework/datamodel/TConstCaptureValueWrapper.h"

namespace Vesk::DataModel {

// The writable value wrapper: SetValue converts the value and calls the setter, then notifies the
// wrapper's own provider (also when the object is null, also when the value did not change). It
// neither compares nor clamps; only SetValueFromText limits a value to the record's range.
template <class Object, class IConstInfo, class CInfo, class T, class Stored, class Converter>
class TCaptureValueWrapper
    : public TConstCaptureValueWrapper<Object, IConstInfo, CInfo, T, Converter>,
      public virtual TICaptureObject<typename TConstCaptureValueWrapper<Object, IConstInfo, CInfo, T, Converter>::S, IConstInfo> {
    using Base = TConstCaptureValueWrapper<Object, IConstInfo, CInfo, T, Converter>;

public:
    using S = typename Base::S;
    using Getter = typename Base::Getter;
    using MutableGetter = typename Base::MutableGetter;
    using Setter = void (Object::*)(Stored);

    // object may be null; provider and capture may be null (the wrapper then makes its own).
    TCaptureValueWrapper(Object* object, Getter getter, Setter setter, Core::IEventProvider* provider, Core::ICapture* capture)
        : Base(object, getter, provider, capture), m_setter(setter),
          m_writableCapture(capture != nullptr ? capture : this->m_links.GetOwnCapture())
    {
    }
    TCaptureValueWrapper(Object* object, MutableGetter getter, Setter setter, Core::IEventProvider* provider,
                         Core::ICapture* capture)
        : Base(object, getter, provider, capture), m_setter(setter),
          m_writableCapture(capture != nullptr ? capture : this->m_links.GetOwnCapture())
    {
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return Base::GetValueChangedEventProvider(); }
    ~TCaptureValueWrapper() override = default;
    S GetValue() const override { return Base::GetValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const IConstInfo& GetInfo() const override { return Base::GetInfo(); }
    char* GetValueText() const override { return Base::GetValueText(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return Base::GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return Base::GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }
    void SetValue(S value) override
    {
        if (this->m_object != nullptr && m_setter != nullptr)
            std::invoke(m_setter, this->m_object, Converter::ToSetter(value));
        this->NotifyOwnProvider();
    }
    void BeginCapture() override { m_writableCapture->BeginCapture(); }
    void EndCapture() override { m_writableCapture->EndCapture(); }
    void SetValueFromText(const char* text) override
    {
        if constexpr (Base::kIsString)
            SetStringFromText(*this, text);
        else
            DataModel::SetValueFromText(*this, text);
    }

private:
    Setter m_setter;
    Core::ICapture* m_writableCapture;
};

} // namespace Vesk::DataModel
