#include "framework/scripting/CASProxyPool.h"

#include "framework/scripting/CASProxyBase.h"

#include "framework/core/core/VeskAssert.h"

#include <cstring>
#include <unordered_set>

namespace Vesk::AppEngineAngelScript {

namespace {

// The proxies of the pools that this thread owns. Pools are made, filled and destroyed on their
// owner thread only, so each thread keeps its own set and nothing is shared.
std::unordered_set<const void*>& ThreadProxies()
{
    thread_local std::unordered_set<const void*> proxies;
    return proxies;
}

} // namespace

CASProxyPool::CASProxyPool(std::size_t reserve) : m_ownerThread(std::this_thread::get_id())
{
    m_blocks.reserve(reserve);
}

CASProxyPool::~CASProxyPool()
{
    InvalidateAll();
    std::unordered_set<const void*>& live = ThreadProxies();
    for (CASProxyBase*& proxy : m_proxies) {
        live.erase(proxy);
        proxy->~CASProxyBase();
        proxy = nullptr;
    }
    m_proxies.clear();
    for (char* block : m_blocks)
        delete[] block;
    m_blocks.clear();
}

char* CASProxyPool::NewBlock(std::size_t size)
{
    char* block = new char[size > 0 ? size : 1]();
    AddBlock(block);
    return block;
}

void CASProxyPool::AddBlock(char* block)
{
    m_blocks.push_back(block);
}

void CASProxyPool::Append(CASProxyBase* proxy)
{
    VESK_ASSERT(IsOwnerThread());
    m_proxies.push_back(proxy);
    ThreadProxies().insert(proxy);
}

bool CASProxyPool::IsLiveProxy(const void* object)
{
    return object != nullptr && ThreadProxies().contains(object);
}

void CASProxyPool::InvalidateAll()
{
    for (CASProxyBase* proxy : m_proxies)
        proxy->Invalidate();
}

bool CASProxyPool::CheckOwnerThread() const
{
    if (IsOwnerThread())
        return true;
    RefuseForeignThread();
    return false;
}

void CASProxyPool::RefuseForeignThread()
{
    RaiseScriptException(kForeignThreadText);
}

} // namespace Vesk::AppEngineAngelScript
