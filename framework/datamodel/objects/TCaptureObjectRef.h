#pragma once

#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel::Objects {

// A fresh handle on a metadata item, handed out by the metadata so that callers can delete what
// they were given. The items are thread-safe objects on the metadata's lock, so the handle simply
// forwards; its event providers are the item's own, and listeners added through it run on the
// thread that changed the item. Deleting the handle leaves the item alone.
template <class T, class Info>
class TCaptureObjectRef : public virtual TICaptureObject<T, Info> {
public:
    explicit TCaptureObjectRef(TICaptureObject<T, Info>& item) : m_item(item) {}
    TCaptureObjectRef(const TCaptureObjectRef&) = delete;
    TCaptureObjectRef& operator=(const TCaptureObjectRef&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_item.GetValueChangedEventProvider(); }
    ~TCaptureObjectRef() override = default;
    T GetValue() const override
    {
        return m_item.GetValue();
    }
    const IConstObjectInfo& GetObjectInfo() const override { return m_item.GetObjectInfo(); }
    const Info& GetInfo() const override { return m_item.GetInfo(); }
    char* GetValueText() const override
    {
        return m_item.GetValueText();
    }
    void SetValueFromText(const char* text) override
    {
        m_item.SetValueFromText(text);
    }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_item.GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_item.GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return m_item.IsCapturing(); }
    void SetValue(T value) override
    {
        m_item.SetValue(value);
    }
    void BeginCapture() override
    {
        m_item.BeginCapture();
    }
    void EndCapture() override
    {
        m_item.EndCapture();
    }

private:
    TICaptureObject<T, Info>& m_item;
};

} // namespace Vesk::DataModel::Objects
