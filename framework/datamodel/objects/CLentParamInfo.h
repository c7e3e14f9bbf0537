#pragma once

#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/TLentObjectInfo.h"

namespace Vesk::DataModel::Objects {

// A parameter description that reads another record instead of holding a copy: for an object that
// stands for a parameter described elsewhere (a processor's parameter for its engine's), which
// would otherwise copy thousands of records alike. Everything the description says (name, unit,
// range, default, converter, mapper, metadata) is the lent record's; it cannot be changed through
// this one. The lent record must outlive the lending and stay as it is while it is lent. The change
// provider is this record's own, made at its first use, and never notified (nothing changes while
// a record is lent). A record lent nothing reads as a blank description (continuous, range 0..0).
// Lend is a set-up call; the rest may be read from any thread (the lent record is not changed).
class CLentParamInfo final : public TLentObjectInfo<IConstParamInfo, CParamInfo> {
public:
    std::uint32_t GetValueType() const override { return Read().GetValueType(); }
    const char* GetUnit() const override { return Read().GetUnit(); }
    IParamValueToText* GetValueToText() const override { return Read().GetValueToText(); }
    IParamPositionMapper* GetPositionMapper() const override { return Read().GetPositionMapper(); }
    double GetMin() const override { return Read().GetMin(); }
    double GetDefault() const override { return Read().GetDefault(); }
    double GetMax() const override { return Read().GetMax(); }
};

} // namespace Vesk::DataModel::Objects
