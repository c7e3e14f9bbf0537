#pragma once
// The script-side representative of a model object: a small native object at the start of a
// memory block of its pool (CASProxyPool) that points at the model object and forwards the
// script's operators and methods to it. Every proxy kind derives from this base (publicly and
// singly) and registers a reference type of the namespace Vs that scripts can neither create nor
// copy; handles to it count the pool. After Invalidate a proxy is dead: every operation raises the
// catchable script exception "Dead object access" and completes with a neutral result.
//
// Script thread only: proxies belong to the thread that runs the skin's scripts (their pool's
// thread). An operation on another thread raises the foreign-thread exception instead of racing.
#include "framework/scripting/CASProxyPool.h"
#include "framework/scripting/ProxyKinds.h"

#include <cstdint>

namespace Vesk::AppEngineAngelScript {

// Texts of the script exceptions that proxies raise.
inline constexpr const char* kDeadObjectText = "Dead object access";
inline constexpr const char* kForeignThreadText = "Vs object used outside the skin's script thread";
inline constexpr const char* kUnknownObjectText = "Not a live Vs object of this script thread";

// Raises text as a catchable exception in the script that runs on this thread; nothing when no
// script runs. Any thread.
void RaiseScriptException(const char* text);

class CASProxyBase {
public:
    // Appends the proxy to the pool's list (the pool owns it; no reference is taken).
    explicit CASProxyBase(CASProxyPool& pool);
    CASProxyBase(const CASProxyBase&) = delete;
    CASProxyBase& operator=(const CASProxyBase&) = delete;

    // Detaches the proxy from its model object; the base has nothing to detach.
    virtual void Invalidate() {}
    // Not deleting: a proxy's memory belongs to its pool.
    virtual ~CASProxyBase() = default;

    int32_t GetKind() const { return m_kind; }
    CASProxyPool& GetPool() const { return *m_pool; }

    // Handle counting: one reference on the pool.
    void AddRef() const { m_pool->AddRef(); }
    void Release() const { m_pool->Release(); }

    // Registers the type "Object" (typeName null) or typeName in nameSpace, with its handle
    // counting and, for a named type, the implicit cast to Vs::Object@. False for a null engine.
    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

protected:
    // True when the proxy may reach target: on the pool's thread, target set. Otherwise raises the
    // foreign-thread or the dead-object exception and returns false.
    [[nodiscard]] bool CanReach(const void* target) const
    {
        if (m_pool->IsOwnerThread() && target != nullptr)
            return true;
        if (!m_pool->CheckOwnerThread())
            return false;
        RaiseScriptException(kDeadObjectText);
        return false;
    }

    int32_t m_kind = 0;

private:
    CASProxyPool* m_pool;
};

} // namespace Vesk::AppEngineAngelScript
