#pragma once

#include <initializer_list>

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// What the curve and surface records share: their default function and the one command that
// listens to all their axis records.
//
// The default function is an owned clone once one is given; until then a constant at the value
// axis's default stands in, made on first use and dropped (ForgetFallback) when an axis changes so
// that the next Get follows the axis.
template <class Function, class Constant>
class TRecordDefaultFunction {
public:
    TRecordDefaultFunction() = default;
    // A clone of function (none when null).
    explicit TRecordDefaultFunction(const Function* function)
        : m_function(function != nullptr ? function->Clone() : nullptr, true)
    {
    }
    TRecordDefaultFunction(const TRecordDefaultFunction&) = delete;
    TRecordDefaultFunction& operator=(const TRecordDefaultFunction&) = delete;

    // The given function, else the fallback constant at valueDefault.
    const Function& Get(double valueDefault) const
    {
        if (m_function.Get() != nullptr)
            return *m_function.Get();
        if (m_fallback.Get() == nullptr)
            m_fallback.Set(new Constant(valueDefault), true);
        return *m_fallback.Get();
    }
    // The given function, or null.
    const Function* GetGiven() const { return m_function.Get(); }
    // Takes ownership of copy (may be null) and drops the fallback.
    void Adopt(Function* copy)
    {
        m_fallback.Set(nullptr);
        m_function.Set(copy, true);
    }
    void ForgetFallback() { m_fallback.Set(nullptr); }
    void Clear()
    {
        m_fallback.Set(nullptr);
        m_function.Set(nullptr);
    }

private:
    Core::TOwnership<Function> m_function;
    mutable Core::TOwnership<Function> m_fallback;
};

// Registers command with every axis record (after removing it, so it is never there twice).
inline void AttachToAxes(Core::ICommand& command, std::initializer_list<CParamInfo*> axes)
{
    for (CParamInfo* axis : axes) {
        axis->GetEventProvider().RemoveListenerRef(command);
        axis->GetEventProvider().AddListenerRef(command);
    }
}

inline void DetachFromAxes(Core::ICommand& command, std::initializer_list<CParamInfo*> axes)
{
    for (CParamInfo* axis : axes)
        axis->GetEventProvider().RemoveListenerRef(command);
}

} // namespace Vesk::DataModel::Objects
