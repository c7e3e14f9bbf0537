#include "framework/scripting/CASProxyPool.h"

#include "framework/scripting/CASProxyBase.h"

#include <cstring>

namespace Vesk::AppEngineAngelScript {

CASProxyPool::CASProxyPool(std::size_t reserve) : m_ownerThread(std::this_thread::get_id())
{
    m_blocks.reserve(reserve);
}

CASProxyPool::~CASProxyPool()
{
    InvalidateAll();
    for (CASProxyBase*& proxy : m_proxies) {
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
