#include "framework/appengine/model/ModelElementContract.h"

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::AppEngine {

bool CheckElementId(CSkinModelFactory& factory, const char* id, const char* emptyMessage)
{
    if (id != nullptr && *id != '\0')
        return true;
    if (factory.GetMessageLog() != nullptr)
        factory.GetMessageLog()->Log(0, emptyMessage, 0);
    return false;
}

bool IsRequiredId(const CSkinModelFactory& factory, const char* id)
{
    return id != nullptr && factory.GetRequiredSet().Contains(id);
}

void AddPersistentAndExposed(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, const char* id)
{
    if (Containers::IsAttributeTrue(attributes, "persistent"))
        factory.AddPersistentId(id);
    if (Containers::IsAttributeTrue(attributes, "exposed") && !factory.IsPreParsed())
        factory.GetExposedSet().Add(id);
}

} // namespace Vesk::AppEngine
