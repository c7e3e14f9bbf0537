#pragma once

#include <memory>

#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"

namespace Vesk::DataModel::Objects {

// What both custom property objects share: an optional initializer source (not owned) and the
// initializer made from it on the first set (owned). With an initializer every set stores a fresh,
// prepared clone; the value-changed event still fires only when the stored value's Equals says the
// clone differs.
template <class E>
class TCaptureCustomPropertyBase : public TCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo, E> {
    using Base = TCaptureObject<IConstCustomPropertyInfo, CCustomPropertyInfo, E>;

public:
    explicit TCaptureCustomPropertyBase(ICustomPropertyInitFactory* source = nullptr, Core::ILock* lock = nullptr)
        : Base(lock), m_initSource(source)
    {
    }
    ~TCaptureCustomPropertyBase() override = default;

    // A clone of the current value, owned by the caller.
    IDynamicPropertyValue* CopyValue() const { return this->m_value.Copy(); }

protected:
    bool DoSetValue(const IDynamicPropertyValue& value) override
    {
        if (m_initSource != nullptr && !m_init) {
            m_init.reset(m_initSource->CreateCustomPropertyInit());
            if (m_init)
                m_init->Connect(&this->m_info);
        }
        if (!m_init)
            return this->m_value.Set(value);
        IDynamicPropertyValue* clone = value.Clone();
        if (clone == nullptr)
            return false;
        m_init->Execute(*clone);
        const bool changed = !this->m_value.Equals(*clone);
        this->m_value.Adopt(clone, true);
        return changed;
    }

    ICustomPropertyInitFactory* m_initSource;
    std::unique_ptr<ICustomPropertyInit> m_init;
};

} // namespace Vesk::DataModel::Objects
