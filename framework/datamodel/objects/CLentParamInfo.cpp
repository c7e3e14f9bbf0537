/*
 * Supplies one shared blank parameter record, built on the first call and returned by reference.
 */
#include "framework/datamodel/objects/CLentParamInfo.h"

#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

const IConstParamInfo& CLentParamInfo::Blank()
{
    static const CParamInfo blank;
    return blank;
}

} // namespace Vesk::DataModel::Objects
