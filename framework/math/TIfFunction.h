#pragma once
#include <cstdint>
#include <memory>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/FunctionMemberIO.h"

namespace Vesk::Math {

// The three-way choice of the formula language, if(condition, whenTrue, whenFalse), over the
// interface T (constant, curve or surface). The three parts are never null; with owned 1 they
// belong to the object. Stored as "func1" (condition), "func2" (when true), "func3" (when false).
template <class T>
class TIfFunction : public virtual T {
public:
    TIfFunction(const T* condition, const T* whenTrue, const T* whenFalse, std::int32_t owned)
        : m_condition(condition), m_whenTrue(whenTrue), m_whenFalse(whenFalse), m_owned(owned)
    {
    }
    TIfFunction(const TIfFunction&) = delete;
    TIfFunction& operator=(const TIfFunction&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const bool condition = Detail::WriteTypedMember(stream, "func1", m_condition);
        const bool whenTrue = Detail::WriteTypedMember(stream, "func2", m_whenTrue);
        const bool whenFalse = Detail::WriteTypedMember(stream, "func3", m_whenFalse);
        return condition && whenTrue && whenFalse;
    }

    ~TIfFunction() override
    {
        if (m_owned == 1) {
            delete m_condition;
            delete m_whenTrue;
            delete m_whenFalse;
        }
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool incremental = stream.IsIncremental();
        // Values absent from an incremental stream are kept, as private copies.
        if (m_owned != 1 && incremental) {
            m_condition = m_condition->Clone();
            m_whenTrue = m_whenTrue->Clone();
            m_whenFalse = m_whenFalse->Clone();
            m_owned = 1;
        }
        const bool wasOwned = m_owned == 1;
        const T** members[3] = {&m_condition, &m_whenTrue, &m_whenFalse};
        static constexpr const char* keys[3] = {"func1", "func2", "func3"};
        T* slots[3] = {nullptr, nullptr, nullptr};
        bool allRead = true;
        for (int index = 0; index < 3; ++index) {
            slots[index] = wasOwned ? const_cast<T*>(*members[index]) : nullptr;
            Serialization::TRuntimeDeSerializer<T> reader(&slots[index]);
            const bool read = stream.ReadObject(keys[index], reader);
            if (!read && !incremental)
                slots[index] = CreateDefault();
            allRead = allRead && read;
        }
        for (int index = 0; index < 3; ++index) {
            const T*& member = *members[index];
            if (slots[index] != nullptr) {
                if (wasOwned && slots[index] != member)
                    delete member;
                member = slots[index];
            } else if (!wasOwned) {
                // A part stored as null keeps the current one, as a copy of its own.
                member = member->Clone();
            }
        }
        m_owned = 1;
        return allRead || incremental;
    }

    // A new default part (owned by the caller) for a part that a complete stream cannot give.
    virtual T* CreateDefault() const = 0;

    const T* GetCondition() const { return m_condition; }
    const T* GetWhenTrue() const { return m_whenTrue; }
    const T* GetWhenFalse() const { return m_whenFalse; }
    bool IsOwned() const { return m_owned == 1; }

protected:
    // A new Derived over clones of the three parts, which it owns (a failing clone leaks nothing).
    template <class Derived>
    Derived* CloneAs() const
    {
        std::unique_ptr<const T> condition(m_condition->Clone());
        std::unique_ptr<const T> whenTrue(m_whenTrue->Clone());
        std::unique_ptr<const T> whenFalse(m_whenFalse->Clone());
        auto* copy = new Derived(condition.get(), whenTrue.get(), whenFalse.get(), true);
        condition.release();
        whenTrue.release();
        whenFalse.release();
        return copy;
    }

    const T* m_condition;
    const T* m_whenTrue;
    const T* m_whenFalse;
    std::int32_t m_owned;
};

} // namespace Vesk::Math
