/*
 * Represents a curve that has the same value at every x, held as one double.
 */
#pragma once
#include "framework/math/IFunction.h"

namespace Vesk::Math {

// A flat curve: evaluates to its value whatever x.
class CConstantFunction : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
    static inline bool Registered = false;

    explicit CConstantFunction(double value = 0.0) : m_value(value) {}
    // Being written by hand, this copies just the number; the virtual base is not named, so it is
    // default-constructed rather than copied.
    CConstantFunction(const CConstantFunction& other) : m_value(other.m_value) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CConstantFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    // The argument is ignored, so a value of 4 gives 4 at x = 0 and at x = 100 alike.
    double Evaluate(double) const override { return m_value; }
    IFunction* Clone() const override { return new CConstantFunction(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }

private:
    double m_value;
};

} // namespace Vesk::Math
