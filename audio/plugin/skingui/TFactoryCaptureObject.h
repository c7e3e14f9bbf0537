#pragma once
// A core value factory seen as a capture object, so that a timer proxy can stand in front of it:
// every read takes a fresh copy from the factory and keeps it until the next read; writes,
// texts, information and the capture protocol go to the factory. Used on the model's thread
// (the proxies' timer); the factory must outlive the object.
#include <memory>
#include <type_traits>

#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/TICaptureObjectFactory.h"

namespace Vesk::Audio::Plugin::PublishDetail {

template <class T, class Info, class Face = DataModel::TIConstCaptureObjectFactory<T, Info>>
class TConstFactoryCaptureObject : public virtual DataModel::TIConstCaptureObject<T, Info> {
public:
    explicit TConstFactoryCaptureObject(const Face& factory) : m_factory(factory) {}
    TConstFactoryCaptureObject(const TConstFactoryCaptureObject&) = delete;
    TConstFactoryCaptureObject& operator=(const TConstFactoryCaptureObject&) = delete;
    ~TConstFactoryCaptureObject() override = default;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_factory.GetValueChangedEventProvider(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_factory.GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_factory.GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return m_factory.IsCapturing(); }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_factory.GetObjectInfo(); }
    const Info& GetInfo() const override { return m_factory.GetInfo(); }
    char* GetValueText() const override { return m_factory.GetValueText(); }
    // Valid until the next read.
    T GetValue() const override
    {
        auto copy = m_factory.CreateValue();
        if constexpr (std::is_same_v<T, const char*>) {
            m_text.reset(copy);
            return m_text.get();
        } else {
            // A factory always holds an object; an empty answer keeps the last copy.
            if (copy != nullptr || m_object == nullptr)
                m_object.reset(copy);
            return *m_object;
        }
    }

protected:
    const Face& m_factory;

private:
    using Object = std::remove_cvref_t<T>;
    mutable std::unique_ptr<char[]> m_text;
    mutable std::unique_ptr<Object> m_object;
};

template <class T, class Info>
class TFactoryCaptureObject : public TConstFactoryCaptureObject<T, Info, DataModel::TICaptureObjectFactory<T, Info>>,
                              public virtual DataModel::TICaptureObject<T, Info> {
    using Base = TConstFactoryCaptureObject<T, Info, DataModel::TICaptureObjectFactory<T, Info>>;

public:
    explicit TFactoryCaptureObject(DataModel::TICaptureObjectFactory<T, Info>& factory) : Base(factory), m_writable(factory) {}

    Core::IEventProvider& GetValueChangedEventProvider() const override { return Base::GetValueChangedEventProvider(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return Base::GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return Base::GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const Info& GetInfo() const override { return Base::GetInfo(); }
    char* GetValueText() const override { return Base::GetValueText(); }
    T GetValue() const override { return Base::GetValue(); }
    void SetValue(T value) override { m_writable.SetValue(value); }
    void SetValueFromText(const char* text) override { m_writable.SetValueFromText(text); }
    void BeginCapture() override { m_writable.BeginCapture(); }
    void EndCapture() override { m_writable.EndCapture(); }

private:
    DataModel::TICaptureObjectFactory<T, Info>& m_writable;
};

} // namespace Vesk::Audio::Plugin::PublishDetail
