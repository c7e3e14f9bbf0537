#pragma once
// The counted pool that owns a set of script proxies and the memory blocks they live in. Script
// handles never count a proxy: they count its pool, so a pool with every proxy and block in it
// lives as long as its creator's reference or any script handle to one of its proxies.
//
// Script thread only: a pool belongs to the thread that created it (the thread that runs the
// skin's scripts). Its count is plain arithmetic; a reference taken or dropped on another thread
// is refused (with a script exception when a script runs there) instead of racing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace Vesk::AppEngineAngelScript {

class CASProxyBase;

class CASProxyPool {
public:
    // Count 1, no proxies, room for reserve blocks, no root, not ready.
    explicit CASProxyPool(std::size_t reserve);
    CASProxyPool(const CASProxyPool&) = delete;
    CASProxyPool& operator=(const CASProxyPool&) = delete;

    // A zero-filled block of size bytes (at least one), owned by the pool from now on.
    [[nodiscard]] char* NewBlock(std::size_t size);
    // Takes over a block made with array new; freed with array delete when the pool goes.
    void AddBlock(char* block);

    // Inline: scripts count a handle around every call on a proxy.
    void AddRef()
    {
        if (IsOwnerThread())
            ++m_count;
        else
            RefuseForeignThread();
    }
    // Destroys the pool when the count reaches 0: every proxy invalidated, then destructed, in
    // creation order; then the blocks are freed in the order they were added. A handle released
    // on a foreign thread took no reference there either (AddRef refused it).
    void Release()
    {
        if (!IsOwnerThread())
            RefuseForeignThread();
        else if (--m_count == 0)
            delete this;
    }
    int32_t GetRefCount() const { return m_count; }

    // Detaches every proxy from its model object, in creation order; pool and memory stay.
    void InvalidateAll();

    void SetReady() { m_ready = true; }
    bool IsReady() const { return m_ready; }
    void SetRoot(void* root) { m_root = root; }
    void* GetRoot() const { return m_root; }
    std::size_t GetProxyCount() const { return m_proxies.size(); }

    // True on the thread that created the pool. Any thread.
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_ownerThread; }
    // True on the owner thread; otherwise raises the foreign-thread exception in the running
    // script (if any) and returns false. Any thread.
    [[nodiscard]] bool CheckOwnerThread() const;

    // True when object is the address of a proxy in a pool that the calling thread owns and that
    // is not destroyed yet; object itself is not read. The check behind the operators that the
    // script library may hand a wrong object (ProxyRegistration.h). Any thread.
    [[nodiscard]] static bool IsLiveProxy(const void* object);

private:
    friend class CASProxyBase;
    ~CASProxyPool();
    // Raises the foreign-thread exception in the running script, if any.
    static void RefuseForeignThread();
    // Called by the base constructor of every proxy, on the owner thread.
    void Append(CASProxyBase* proxy);

    std::vector<CASProxyBase*> m_proxies; // creation order
    int32_t m_count = 1;
    std::vector<char*> m_blocks; // each made with array new, owned
    void* m_root = nullptr;
    bool m_ready = false;
    std::thread::id m_ownerThread;
};

} // namespace Vesk::AppEngineAngelScript
