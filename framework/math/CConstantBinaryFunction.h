/*
 * Represents a surface with the same height everywhere, held as one double.
 */
#pragma once
#include "framework/math/IBinaryFunction.h"

namespace Vesk::Math {

// A flat surface: evaluates to its value whatever x and y.
class CConstantBinaryFunction : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D21815E0-885C-4996-B493-90E08E953055}";
    static inline bool Registered = false;

    explicit CConstantBinaryFunction(double value = 0.0) : m_value(value) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CConstantBinaryFunction() override = default;
    const char* GetTypeId() const override { return ClassId; }
    // The arguments are unnamed because they are ignored: with a value of 2.5, both (0, 0) and (7,
    // -3) give 2.5.
    double Evaluate(double, double) const override { return m_value; }
    // Builds a separate object from the number alone; the caller must delete it.
    IBinaryFunction* Clone() const override { return new CConstantBinaryFunction(m_value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

} // namespace Vesk::Math
