#pragma once
// Custom property values for tests of code that reads, writes, loads and completes them:
// CPairPropertyValue holds two numbers "a" and "b" (a partial stream sets only those it holds);
// CDelayedPairValue also finishes loading later, when the test calls Complete on its loading
// record (shared by its clones, as a value that loads in the background shares its loading).
// Each class registers with the class registry through its Register().

#include <cstring>
#include <memory>
#include <mutex>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"

namespace Vesk::TestSupport {

class CPairPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{3F6B8A52-1D4C-4E7F-9A2B-6C8D0E1F2A3B}";
    static constexpr const char* InterfaceId = DataModel::Objects::IDynamicPropertyValue::InterfaceId;

    explicit CPairPropertyValue(double a = 0.0, double b = 0.0) : m_a(a), m_b(b) {}

    static bool Register()
    {
        return Runtime::RegisterClass(
            ClassId, InterfaceId,
            &Runtime::TObjectFactory<CPairPropertyValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance());
    }

    void* GetMember(const char*) override { return nullptr; }
    const void* GetMember(const char*) const override { return nullptr; }
    DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CPairPropertyValue(m_a, m_b); }
    bool Equals(const DataModel::Objects::IDynamicPropertyValue& other) const override
    {
        const auto* pair = dynamic_cast<const CPairPropertyValue*>(&other);
        return pair != nullptr && pair->m_a == m_a && pair->m_b == m_b;
    }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteDouble("a", m_a) && stream.WriteDouble("b", m_b);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool a = stream.ReadDouble("a", m_a);
        const bool b = stream.ReadDouble("b", m_b);
        return (a && b) || stream.IsIncremental();
    }

    double m_a;
    double m_b;
};

class CDelayedPairValue : public CPairPropertyValue, public DataModel::Objects::IDelayLoadedPropertyValue {
public:
    // Where the value's loading stands: the registered handler (null when none or cancelled).
    struct CLoading {
        std::mutex lock;
        CHandler* handler = nullptr;
        int registrations = 0;
        bool completed = false;

        // Any thread: hands a finished value (owned by the handler from then on) to the handler
        // registered now, outside the lock (the handler may cancel its registration meanwhile);
        // false, deleting the value, when none is.
        bool Complete(DataModel::Objects::IDynamicPropertyValue* finished)
        {
            CHandler* registered = nullptr;
            {
                std::lock_guard<std::mutex> const guard(lock);
                registered = handler;
                completed = true;
            }
            if (registered == nullptr) {
                delete finished;
                return false;
            }
            registered->Execute(finished);
            return true;
        }
    };

    static constexpr const char* ClassId = "{8C1E4F27-3A5D-4B6C-9E0F-7D2A1B3C4E5F}";
    static constexpr const char* InterfaceId = DataModel::Objects::IDynamicPropertyValue::InterfaceId;

    // A value of its own loading (as the class registry makes it).
    CDelayedPairValue() : m_loading(std::make_shared<CLoading>()) {}
    CDelayedPairValue(double a, double b, std::shared_ptr<CLoading> loading)
        : CPairPropertyValue(a, b), m_loading(std::move(loading))
    {
    }

    static bool Register()
    {
        return Runtime::RegisterClass(
            ClassId, InterfaceId,
            &Runtime::TObjectFactory<CDelayedPairValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance());
    }
    const char* GetTypeId() const override { return ClassId; }
    const std::shared_ptr<CLoading>& GetLoading() const { return m_loading; }

    void* GetMember(const char* id) override
    {
        if (id != nullptr && std::strcmp(id, IDelayLoadedPropertyValue::InterfaceId) == 0)
            return static_cast<IDelayLoadedPropertyValue*>(this);
        return nullptr;
    }
    DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CDelayedPairValue(m_a, m_b, m_loading); }
    Core::IDestroy* RegisterLoadHandler(CHandler& handler) override
    {
        std::lock_guard<std::mutex> const guard(m_loading->lock);
        m_loading->handler = &handler;
        ++m_loading->registrations;
        return new CRegistration(m_loading, handler);
    }
    bool IsLoadPending() const override
    {
        std::lock_guard<std::mutex> const guard(m_loading->lock);
        return !m_loading->completed;
    }

private:
    class CRegistration : public Core::IDestroy {
    public:
        CRegistration(std::shared_ptr<CLoading> loading, CHandler& handler) : m_loading(std::move(loading)), m_handler(&handler)
        {
        }
        ~CRegistration() override
        {
            std::lock_guard<std::mutex> const guard(m_loading->lock);
            if (m_loading->handler == m_handler)
                m_loading->handler = nullptr;
        }

    private:
        std::shared_ptr<CLoading> m_loading;
        CHandler* m_handler;
    };

    std::shared_ptr<CLoading> m_loading;
};

} // namespace Vesk::TestSupport
