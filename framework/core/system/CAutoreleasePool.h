#pragma once
// The GUI toolkit's autorelease pool, kept beside the core services that wrap
// their system calls in it. Nothing here autoreleases, so the pool is only a
// token; the calls stay so that the scopes stay where the system needs them.

namespace Vesk::GUI {

class CAutoreleasePool {
public:
    // Stores a new pool in *pool and returns it.
    static void* Create(void** pool);
    // Releases the pool that Create stored; nothing when there is none.
    static void Release(void** pool);

    // Create on construction, Release on destruction (also on early returns).
    class CScope {
    public:
        CScope() { Create(&m_pool); }
        ~CScope() { Release(&m_pool); }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        void* m_pool = nullptr;
    };
};

} // namespace Vesk::GUI
