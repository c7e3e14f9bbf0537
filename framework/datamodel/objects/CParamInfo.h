#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/datamodel/CRecordText.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::Objects {

// The description of every parameter: value type, unit, range, default, value-to-text converter
// and position mapper, on top of the common name, description and metadata. Nothing ties the
// range and the default together: clamping belongs to the parameter objects. Not locked.
class CParamInfo final : public CObjectInfo, public virtual IParamInfo {
public:
    // A null converter gives the default one ("%.0f" for value types 0, 1 and 3, "%.2f"
    // otherwise, template "{value}"), which every record made without a converter shares (nothing
    // can change it); a null mapper uses the embedded linear mapper, which follows the value type
    // and the range. Given converter and mapper are taken over (owned). A copy shares an owned
    // converter (a converter is read only through its interface, which changes nothing; the last
    // record that holds it deletes it) and clones one that is not owned. Mappers follow the same
    // rule: an owned mapper (a clone taken from another record among them) is shared, any other
    // is cloned, so that a copy keeps the mapping its source had at the copy (an embedded mapper
    // goes on following its own record's range).
    explicit CParamInfo(std::uint32_t valueType = kParamContinuous, const char* name = nullptr, const char* unit = nullptr,
                        const char* description = nullptr, IParamValueToText* valueToText = nullptr, double min = 0.0,
                        double max = 0.0, double defaultValue = 0.0, IParamPositionMapper* positionMapper = nullptr,
                        const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
    CParamInfo(const CParamInfo& other);
    explicit CParamInfo(const IConstParamInfo& other);
    CParamInfo& operator=(const CParamInfo& other);
    CParamInfo& operator=(const IConstParamInfo& other);
    ~CParamInfo() override;

    std::uint32_t GetValueType() const override { return m_valueType; }
    const char* GetUnit() const override;
    IParamValueToText* GetValueToText() const override { return m_valueToText.get(); }
    IParamPositionMapper* GetPositionMapper() const override { return m_positionMapper.get(); }
    double GetMin() const override { return m_min; }
    double GetDefault() const override { return m_default; }
    double GetMax() const override { return m_max; }

    void SetValueType(std::uint32_t valueType) override;
    void SetUnit(const char* unit) override;
    void SetMin(double value) override;
    void SetDefault(double value) override;
    void SetMax(double value) override;
    void SetValueToText(IParamValueToText* converter, bool owned) override;
    void SetPositionMapper(IParamPositionMapper* mapper, bool owned) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstParamInfo& other) override;
    // As CopyFrom, but the record keeps its own metadata.
    void CopyFromKeepingMetadata(const IConstParamInfo& other);
    // Whether a reader of other sees what a reader of this record sees, so that either may stand
    // for the other: their metadata are alike (HaveAlikeMetadata: none, or the same unchanging
    // items), the texts, value type, range and default are the same
    // (numbers to the bit), both show values through the same converter and map positions through
    // the same mapper or through linear mappers that map alike.
    bool DescribesAlike(const CParamInfo& other) const;

protected:
    void NotifyChange();

private:
    void CopyParamValues(const IConstParamInfo& other);
    // DescribesAlike's step on the mappers.
    bool MapsAlike(const CParamInfo& other) const;
    // other's converter (an owned one and the shared default one as they are, a clone of any
    // other) and a clone of its mapper. other may be this very record.
    void TakeConverters(const IConstParamInfo& other);
    // other's mapper: shared when record (other as a CParamInfo, or null) counts it, else cloned.
    void TakeMapper(const IConstParamInfo& other, const CParamInfo* record);

    std::uint32_t m_valueType;
    // Short, and copied with every copy of the record: kept inside it (see CRecordText).
    CRecordText m_unit;
    double m_min;
    double m_max;
    double m_default;
    CLinearPositionMapper m_linearMapper;
    // Owned (shared with copies) when it counts its holders; else a converter owned elsewhere.
    std::shared_ptr<IParamValueToText> m_valueToText;
    // The embedded mapper (held, not counted), or an owned one shared with copies.
    std::shared_ptr<IParamPositionMapper> m_positionMapper;
};

} // namespace Vesk::DataModel::Objects
