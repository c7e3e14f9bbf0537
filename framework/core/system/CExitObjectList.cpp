/*
 * Keeps registered objects in a locked list owned by a function-local static, whose destruction at
 * exit detaches and deletes those still listed.
 */
#include "framework/core/system/CExitObjectList.h"

#include <mutex>

namespace Vesk::System {

CExitObjectList::~CExitObjectList()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    for (IExitObject* object : m_objects) {
        object->Detach();
        delete object;
    }
    m_objects.clear();
}

void CExitObjectList::Add(IExitObject* object)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    m_objects.push_back(object);
}

void CExitObjectList::Remove(IExitObject* object)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    m_objects.remove(object);
}

CExitObjectList& GetExitObjectList()
{
    // Initialising a local static is thread-safe, so first calls from several threads share one
    // list.
    static CExitObjectList list;
    return list;
}

void AddExitObject(IExitObject* object)
{
    // Null is dropped here because the list's destructor dereferences its entries.
    if (object)
        GetExitObjectList().Add(object);
}

void RemoveExitObject(IExitObject* object)
{
    GetExitObjectList().Remove(object);
}

} // namespace Vesk::System
