/*
 * Implements a capture object once for all kinds, choosing its behaviour at compile time from the
 * value type that TCaptureObjectKind names. Numbers, texts and cloneable objects each have their
 * own storage member, and only the one that fits the kind is used. Every write ends in Store;
 * SetValue adds the count and the notification around it. Capture state is kept by a separate
 * CCapture, so values can be set with or without a capture running.
 */
#pragma once
// Minimal writable capture objects of the five kinds, for tests of code that follows capture
// objects (links, proxies, viewers): the value is stored as given (texts copied, objects cloned),
// every SetValue notifies, and the counters tell how often each operation ran.
#include <memory>
#include <string>
#include <type_traits>

#include "framework/core/core/CCapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::TestSupport {

template <class IConstInfo, class CInfo>
class TFakeCaptureObject
    : public virtual DataModel::TICaptureObject<typename DataModel::TCaptureObjectKind<IConstInfo>::Value, IConstInfo> {
public:
    using Kind = DataModel::TCaptureObjectKind<IConstInfo>;
    using T = typename Kind::Value;

    // Goes through Store rather than SetValue, so a new object starts at its default with a set
    // count of 0. The default is taken once: changing the record later through GetInfoRecord
    // leaves the value alone.
    TFakeCaptureObject() { Store(Kind::Default(m_info)); }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_provider; }
    // For texts and objects the result points into this object and holds only until the next
    // SetValue. Listeners that read the value while being notified raise the count too.
    T GetValue() const override
    {
        ++m_getCount;
        if constexpr (std::is_same_v<T, double>)
            return m_number;
        else if constexpr (std::is_same_v<T, const char*>)
            return m_text.c_str();
        else
            return *m_object;
    }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    // The text kind reads its member directly and leaves the get count as it was; the other kinds
    // call GetValue and so add one.
    char* GetValueText() const override
    {
        if constexpr (std::is_same_v<T, const char*>)
            return DataModel::Objects::NumberText::NewText(m_text.c_str());
        else
            return Kind::ValueText(m_info, GetValue());
    }
    void SetValueFromText(const char* text) override
    {
        // The qualified call reaches the free function of the same name, which this member hides.
        // For object kinds neither branch applies: the text is ignored and nobody is notified.
        if constexpr (std::is_same_v<T, double>)
            DataModel::SetValueFromText(*this, text);
        else if constexpr (std::is_same_v<T, const char*>)
            SetValue(text);
    }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_capture.GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_capture.GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return m_capture.IsCapturing(); }
    void SetValue(T value) override
    {
        ++m_setCount;
        // Stored before Notify, so a listener that calls GetValue already sees the new value.
        // There is no comparison with the old one: setting 1.0 twice notifies twice.
        Store(value);
        m_provider.Notify();
    }
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

    CInfo& GetInfoRecord() { return m_info; }
    int GetSetCount() const { return m_setCount; }
    int GetGetCount() const { return m_getCount; }

private:
    void Store(T value)
    {
        if constexpr (std::is_same_v<T, double>)
            m_number = value;
        else if constexpr (std::is_same_v<T, const char*>)
            m_text = value != nullptr ? value : "";
        else
            m_object.reset(value.Clone());
    }

    CInfo m_info;
    double m_number = 0.0;
    std::string m_text;
    // T can be a reference, which a unique_ptr cannot hold, so the qualifiers are stripped. Stays
    // null for numbers and texts.
    std::unique_ptr<std::remove_cvref_t<T>> m_object;
    // Mutable because the const getters hand out non-const event providers.
    mutable Core::CEventProvider m_provider;
    mutable Core::CCapture m_capture;
    int m_setCount = 0;
    mutable int m_getCount = 0;
};

using CFakeParam = TFakeCaptureObject<DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo>;
using CFakeString = TFakeCaptureObject<DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CFakeCurve = TFakeCaptureObject<DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo>;
using CFakeSurface = TFakeCaptureObject<DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;
using CFakeCustomProperty =
    TFakeCaptureObject<DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CCustomPropertyInfo>;

} // namespace Vesk::TestSupport
