/*
 * Counts constructions and destructions of two cloneable value types and runs test code on another
 * thread. Every constructor, copies included, adds one to the counter of its type and the
 * destructor takes one off, so a leaked clone leaves the counter above its earlier level. Nothing
 * resets the counters, so compare with a reading taken before the action.
 */
#pragma once
// Values whose live copies are counted, so tests can check that proxies free every clone they
// make; and a source thread on which capture objects live.
#include <atomic>
#include <functional>

#include "framework/core/system/CMessageLoopThread.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::TestKit {

// The static inside an inline function is one counter for the whole program, whichever source file
// calls it. It is atomic because clones may be made on one thread and freed on another.
inline std::atomic<int>& LiveFunctions()
{
    static std::atomic<int> count{0};
    return count;
}
inline std::atomic<int>& LiveValues()
{
    static std::atomic<int> count{0};
    return count;
}

class CCountedFunction : public Math::CConstantFunction {
public:
    explicit CCountedFunction(double value = 0.0) : Math::CConstantFunction(value) { ++LiveFunctions(); }
    // Written out because an implicit copy would skip the increment: one object and one copy, both
    // destroyed, would leave the counter at -1. IFunction is a virtual base, so this most derived
    // class has to copy it itself.
    CCountedFunction(const CCountedFunction& other) : Math::IFunction(other), Math::CConstantFunction(other)
    {
        ++LiveFunctions();
    }
    ~CCountedFunction() override { --LiveFunctions(); }
    Math::IFunction* Clone() const override { return new CCountedFunction(*this); }
};

class CCountedValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    explicit CCountedValue(int value = 0) : m_value(value) { ++LiveValues(); }
    CCountedValue(const CCountedValue& other) : m_value(other.m_value) { ++LiveValues(); }
    ~CCountedValue() override { --LiveValues(); }
    void* GetMember(const char*) override { return nullptr; }
    const void* GetMember(const char*) const override { return nullptr; }
    IDynamicPropertyValue* Clone() const override { return new CCountedValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        // A virtual base cannot be cast down statically, and the dynamic cast also makes a value
        // of another type compare unequal instead of being misread.
        auto* counted = dynamic_cast<const CCountedValue*>(&other);
        return counted != nullptr && counted->m_value == m_value;
    }
    const char* GetTypeId() const override { return "{00000000-0000-0000-0000-0000000000C1}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    // Reports success but reads nothing, so m_value keeps what it had.
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
    int Get() const { return m_value; }

private:
    int m_value;
};

// Runs f on the loop thread and waits for it.
inline void RunOn(System::IThreadInvoker& invoker, std::function<void()> f)
{
    // The command lives on this stack frame, so the function relies on Invoke returning only once
    // the command has run. That is also what lets f capture the caller's locals by reference.
    TestSupport::CFunctionCommand command(std::move(f));
    invoker.Invoke(&command, false);
}

} // namespace Vesk::TestKit
