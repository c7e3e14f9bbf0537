/*
 * Gives scripts indexed access to a collection by keeping one proxy pool per element. The model's
 * two count events bracket each change: the first runs the begin command and drops surplus pools
 * while the model still has those elements, the second runs the end command. Neither handler adds
 * pools; growth needs a call to SetElementCount. Teardown stops the events before it releases the
 * pools.
 */
#include "framework/scripting/CASCollectionProxy.h"

#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/scripting/ProxyRegistration.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Vesk::AppEngineAngelScript {

using Self = CASCollectionProxy;

// A null collection is accepted and simply gets no listeners. A negative block count is stored as
// 0, so the later cast to size_t cannot turn -1 into a huge size.
CASCollectionProxy::CASCollectionProxy(CASProxyPool& pool, DataModel::IConstCollection* collection, int elementBlocks,
                                       Core::ICommand* beginUpdate, Core::ICommand* endUpdate)
    : CASProxyBase(pool), m_collection(collection), m_elementBlocks(std::max(elementBlocks, 0)), m_endUpdate(endUpdate),
      m_beginUpdate(beginUpdate), m_countChanging(this, &Self::OnCountChanging), m_countChanged(this, &Self::OnCountChanged)
{
    m_kind = kCollectionKind;
    if (m_collection) {
        m_collection->GetCountChangingEvent().AddListenerRef(m_countChanging);
        m_collection->GetCountChangedEvent().AddListenerRef(m_countChanged);
    }
}

CASCollectionProxy::~CASCollectionProxy()
{
    // Removes the listeners, which are members of this object, before they are destroyed. After an
    // earlier Invalidate this finds a null collection and an empty list and changes nothing.
    Invalidate();
}

void CASCollectionProxy::Invalidate()
{
    // Listeners go first, so no count event reaches this proxy while its pools are being released.
    StopListening();
    SetElementCount(0);
}

void CASCollectionProxy::StopListening()
{
    if (!m_collection)
        return;
    m_collection->GetCountChangingEvent().RemoveListenerRef(m_countChanging);
    m_collection->GetCountChangedEvent().RemoveListenerRef(m_countChanged);
    m_collection = nullptr;
}

void CASCollectionProxy::SetElementCount(int count)
{
    auto const size = static_cast<size_t>(std::max(count, 0));
    for (size_t index = size; index < m_elements.size(); ++index) {
        CASProxyPool* element = std::exchange(m_elements[index], nullptr);
        // Script handles can keep the pool alive past Release, so its proxies must be dead before
        // this reference is given up.
        element->InvalidateAll();
        element->Release(); // gone now unless a script holds a handle into it
    }
    // Going from 5 elements to 2 releases pools 2, 3 and 4 and creates none; going from 2 to 5
    // keeps 0 and 1 and creates 2, 3 and 4.
    size_t const old = std::min(size, m_elements.size());
    m_elements.resize(size, nullptr);
    for (size_t index = old; index < size; ++index)
        m_elements[index] = new CASProxyPool(static_cast<size_t>(m_elementBlocks));
}

CASProxyPool& CASCollectionProxy::GetElementPool(int index) const
{
    // The range is the caller's duty here; indexes from scripts go through GetElement, which tests
    // them at run time.
    VESK_ASSERT(index >= 0 && index < GetElementCount());
    return *m_elements[static_cast<size_t>(index)];
}

void* CASCollectionProxy::GetElement(asUINT index) const
{
    if (!GetPool().CheckOwnerThread())
        return nullptr;
    // The index is unsigned, so a script's -1 arrives as a very large number and fails this same
    // test.
    if (index >= m_elements.size()) {
        RaiseScriptException(kIndexOutOfBoundsText);
        return nullptr;
    }
    const CASProxyPool& element = *m_elements[index];
    // A pool exists as soon as the count is set, but its root is handed out only once the pool
    // reports ready.
    if (!element.IsReady()) {
        RaiseScriptException(kUninitializedElementText);
        return nullptr;
    }
    return element.GetRoot();
}

void CASCollectionProxy::OnCountChanging(int newCount)
{
    // A change announced on another thread runs no command and leaves the pools alone.
    if (!GetPool().IsOwnerThread())
        return;
    if (m_beginUpdate)
        m_beginUpdate->Execute();
    // The dropped elements' script objects go dead before the model removes the elements.
    if (newCount < GetElementCount())
        SetElementCount(newCount);
}

void CASCollectionProxy::OnCountChanged()
{
    if (!GetPool().IsOwnerThread())
        return;
    if (m_endUpdate)
        m_endUpdate->Execute();
}

CASProxyBase* CASCollectionProxy::Construct(void* memory, const SProxyConstruction& construction)
{
    // GetMember's result is cast without a check, so the id must be that of the collection
    // interface. A null result is passed on to the constructor, which allows it.
    auto* collection =
        static_cast<DataModel::IConstCollection*>(construction.object.GetMember(GetProxyInterfaceId(kCollectionKind)));
    return new (memory) CASCollectionProxy(construction.pool, collection, construction.elementBlocks, construction.beginUpdate,
                                           construction.endUpdate);
}

bool CASCollectionProxy::Register(asIScriptEngine* engine, const char* typeName, const char* elementType, const char* nameSpace)
{
    if (engine == nullptr)
        return false;
    CDefaultNamespaceScope scope(*engine, nameSpace);
    const char* name = typeName ? typeName : GetProxyTypeName(kCollectionKind);
    CASProxyBase::Register(engine, name, nameSpace);
    // Without an element type no index operator is registered. With "Vs::Param", scripts get a
    // mutable and a const opIndex, both served by GetElement.
    if (elementType && *elementType) {
        AngelScriptEngine::CScriptRegistrar registrar(*engine, AngelScriptEngine::GetLibraryCallingMode());
        std::string const element = elementType;
        registrar.Method<&Self::GetElement>(name, (element + "& opIndex(uint)").c_str());
        registrar.Method<&Self::GetElement>(name, ("const " + element + "& opIndex(uint)const").c_str());
    }
    return true;
}

} // namespace Vesk::AppEngineAngelScript
