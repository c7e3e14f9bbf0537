#pragma once

#include <functional>

#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/InvokeComponent.h"
#include "framework/datamodel/TConstCaptureValueSubStructWrapper.h"

namespace Vesk::DataModel {

// The writable component wrapper: SetValue reads the whole structure, replaces the one component
// in that copy and writes the structure back (every other component keeps what the object just
// returned), then notifies the wrapper's own provider. No comparison and no clamping: the
// object's setter decides whether anything changed.
template <class Object, class IConstInfo, class CInfo, class Struct, class T, class Stored>
class TCaptureValueSubStructWrapper : public TConstCaptureValueSubStructWrapper<Object, IConstInfo, CInfo, Struct, T>,
                                      public virtual TICaptureObject<double, IConstInfo> {
    using Base = TConstCaptureValueSubStructWrapper<Object, IConstInfo, CInfo, Struct, T>;

public:
    using ComponentSetter = void (Struct::*)(Stored);
    using StructureSetter = void (Object::*)(const Struct&);

    TCaptureValueSubStructWrapper(Object* object, typename Base::StructureGetter structureGetter, StructureSetter structureSetter,
                                  typename Base::ComponentGetter componentGetter, ComponentSetter componentSetter,
                                  Core::IEventProvider* provider, Core::ICapture* capture)
        : Base(object, structureGetter, componentGetter, provider, capture), m_componentSetter(componentSetter),
          m_structureSetter(structureSetter), m_writableCapture(capture != nullptr ? capture : this->m_links.GetOwnCapture())
    {
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return Base::GetValueChangedEventProvider(); }
    ~TCaptureValueSubStructWrapper() override = default;
    double GetValue() const override { return Base::GetValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const IConstInfo& GetInfo() const override { return Base::GetInfo(); }
    char* GetValueText() const override { return Base::GetValueText(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return Base::GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return Base::GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }
    void SetValue(double value) override
    {
        if (this->m_object != nullptr && m_componentSetter != nullptr && m_structureSetter != nullptr &&
            this->m_structureGetter != nullptr) {
            Struct structure = std::invoke(this->m_structureGetter, this->m_object);
            InvokeComponent(m_componentSetter, structure, ToStored(value));
            std::invoke(m_structureSetter, this->m_object, structure);
        }
        this->NotifyOwnProvider();
    }
    void SetValueFromText(const char* text) override { DataModel::SetValueFromText(*this, text); }
    void BeginCapture() override { m_writableCapture->BeginCapture(); }
    void EndCapture() override { m_writableCapture->EndCapture(); }

private:
    // Truncation toward zero for integer components, saturated, NaN giving 0; doubles unchanged.
    static Stored ToStored(double value)
    {
        if constexpr (std::is_integral_v<Stored>)
            return DefaultGetValueConverter<Stored, double, Stored>::template Saturate<Stored>(value);
        else
            return static_cast<Stored>(value);
    }

    ComponentSetter m_componentSetter;
    StructureSetter m_structureSetter;
    Core::ICapture* m_writableCapture;
};

} // namespace Vesk::DataModel
