#pragma once

#include <functional>

#include <type_traits>

#include "framework/datamodel/CWrapperProviderAndCapture.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/ValueText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel {

// Turns a getter of any object into a read-only parameter (IConstInfo = IConstParamInfo, value
// double) or string (IConstStringInfo, value const char*) with an info record of its own. The
// wrapper stores no value: every read calls the getter. It owns its info and the provider and
// capture it makes when none is given, nothing else; it notifies only a provider it owns. Used on
// one thread, without locks.
template <class Object, class IConstInfo, class CInfo, class T, class Converter>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObject<std::conditional_t<std::is_same_v<CInfo, Objects::CStringInfo>, const char*, double>,
                                          IConstInfo> {
public:
    static constexpr bool kIsString = std::is_same_v<CInfo, Objects::CStringInfo>;
    using S = std::conditional_t<kIsString, const char*, double>;
    using Getter = T (Object::*)() const;
    using MutableGetter = T (Object::*)();

    // object may be null; provider and capture may be null (the wrapper then makes its own).
    TConstCaptureValueWrapper(Object* object, Getter getter, Core::IEventProvider* provider, const Core::IConstCapture* capture)
        : m_object(object), m_getter(getter), m_links(provider, capture)
    {
    }
    // The same with a getter that is not a const member.
    TConstCaptureValueWrapper(Object* object, MutableGetter getter, Core::IEventProvider* provider,
                              const Core::IConstCapture* capture)
        : TConstCaptureValueWrapper(object, Getter(nullptr), provider, capture)
    {
        m_mutableGetter = getter;
    }
    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_links.GetValueChangedEventProvider(); }
    ~TConstCaptureValueWrapper() override = default;
    S GetValue() const override
    {
        if (m_object == nullptr)
            return m_info.GetDefault();
        if (m_getter != nullptr)
            return Converter::ToValue(std::invoke(m_getter, m_object));
        if (m_mutableGetter != nullptr)
            return Converter::ToValue(std::invoke(m_mutableGetter, m_object));
        return m_info.GetDefault();
    }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override
    {
        if constexpr (kIsString)
            return CopyStringValueText(m_info, GetValue());
        else
            return FormatValueWithUnit(m_info, GetValue());
    }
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
    // Notifies the provider the wrapper made itself; a given provider is the object's to notify.
    void NotifyOwnProvider() { m_links.NotifyOwnProvider(); }

    CInfo m_info;
    Object* m_object;
    Getter m_getter;
    MutableGetter m_mutableGetter = nullptr;
    // The value-changed provider and the capture, given or owned.
    CWrapperProviderAndCapture m_links;
};

} // namespace Vesk::DataModel
