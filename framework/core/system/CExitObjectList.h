#pragma once
// Live objects that are detached and deleted at process exit unless their
// owners removed them first. One process-wide list, created on first use.
#include <list>

#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IExitObject.h"

namespace Vesk::System {

class CExitObjectList {
public:
    CExitObjectList() = default;
    // In registration order: detaches and deletes every object still listed.
    ~CExitObjectList();
    CExitObjectList(const CExitObjectList&) = delete;
    CExitObjectList& operator=(const CExitObjectList&) = delete;

    void Add(IExitObject* object);
    // Removes every entry of that pointer; the object is not touched.
    void Remove(IExitObject* object);

private:
    CCriticalSection m_lock;
    std::list<IExitObject*> m_objects;
};

CExitObjectList& GetExitObjectList();
void AddExitObject(IExitObject* object);
void RemoveExitObject(IExitObject* object);

} // namespace Vesk::System
