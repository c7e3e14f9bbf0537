#pragma once

#include <functional>

#include "framework/datamodel/CWrapperProviderAndCapture.h"
#include "framework/datamodel/InvokeComponent.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/ValueText.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel {

// One component of a structured property (the width of a size, the x of a point, a channel of a
// colour) as a read-only parameter. Reading reads the whole structure and picks the component
// through the bound component getter. Otherwise it behaves as the value wrapper: same record,
// same ownership of provider and capture, same text functions.
template <class Object, class IConstInfo, class CInfo, class Struct, class T>
class TConstCaptureValueSubStructWrapper : public virtual TIConstCaptureObject<double, IConstInfo> {
public:
    using ComponentGetter = T (Struct::*)() const;
    using StructureGetter = Struct (Object::*)() const;

    TConstCaptureValueSubStructWrapper(Object* object, StructureGetter structureGetter, ComponentGetter componentGetter,
                                       Core::IEventProvider* provider, const Core::IConstCapture* capture)
        : m_object(object), m_componentGetter(componentGetter), m_structureGetter(structureGetter), m_links(provider, capture)
    {
    }
    TConstCaptureValueSubStructWrapper(const TConstCaptureValueSubStructWrapper&) = delete;
    TConstCaptureValueSubStructWrapper& operator=(const TConstCaptureValueSubStructWrapper&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_links.GetValueChangedEventProvider(); }
    ~TConstCaptureValueSubStructWrapper() override = default;
    double GetValue() const override
    {
        if (m_object == nullptr || m_componentGetter == nullptr || m_structureGetter == nullptr)
            return m_info.GetDefault();
        const Struct structure = std::invoke(m_structureGetter, m_object);
        return static_cast<double>(InvokeComponent(m_componentGetter, structure));
    }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override { return FormatValueWithUnit(m_info, GetValue()); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override
    {
        return m_links.GetCapture().GetBeginCaptureEventProvider();
    }
    Core::IEventProvider& GetEndCaptureEventProvider() const override
    {
        return m_links.GetCapture().GetEndCaptureEventProvider();
    }
    bool IsCapturing() const override { return m_links.GetCapture().IsCapturing(); }

    // The creator configures the record after construction (usually with CopyFrom).
    CInfo& GetInfoRecord() { return m_info; }

protected:
    void NotifyOwnProvider() { m_links.NotifyOwnProvider(); }

    CInfo m_info;
    Object* m_object;
    ComponentGetter m_componentGetter;
    StructureGetter m_structureGetter;
    // The value-changed provider and the capture, given or owned.
    CWrapperProviderAndCapture m_links;
};

} // namespace Vesk::DataModel
