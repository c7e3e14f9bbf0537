/*
 * Wraps a single double as a constant object that can be cloned, streamed and changed in place.
 */
#pragma once
#include "framework/math/IConstant.h"

namespace Vesk::Math {

// A plain number seen as a constant.
class CConstant : public virtual IConstant {
public:
    static constexpr const char* ClassId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
    static inline bool Registered = false;

    // The default argument makes this the default constructor too, while explicit blocks silent
    // conversion from a double.
    explicit CConstant(double value = 0.0) : m_value(value) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CConstant() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double GetValue() const override { return m_value; }
    // The caller owns the copy, and a later SetValue on either object leaves the other unchanged.
    IConstant* Clone() const override { return new CConstant(m_value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

} // namespace Vesk::Math
