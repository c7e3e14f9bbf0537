/*
 * Runs script functions on system threads of their own and carries `any` messages to and from
 * them. CreateThread finds the registry in the engine's user data; Run takes a slot from it and
 * starts Entry, and EndRun gives the slot back. During a run the context's user data points to the
 * thread object, which is how the global Receive and Send functions find their queues. m_lock
 * guards a thread's run state and each queue has its own mutex; StopAll takes a queue's mutex
 * while holding the registry's, so nothing may take them in the opposite order. The registry must
 * outlive the queues, which unregister themselves from it.
 */
#include "framework/scripting/ScriptThread.h"

#include "framework/scripting/CASEngine.h"
#include "framework/scripting/ScriptMemory.h"

#include <angelscript/scriptany.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace Vesk::AngelScriptEngine {

namespace {

// Longest single wait of the two ReceiveForever loops, after which they check again whether to go
// on. A message sent after 25 seconds arrives in the third slice and wakes it at once.
constexpr std::int64_t kReceiveForeverSliceMs = 10000;

// The calling thread runs only when nothing else wants the processor (or, where the idle class is
// refused, at the lowest niceness).
void LowerThreadPriority()
{
    // SCHED_IDLE accepts no static priority but 0, which the zeroed structure supplies.
    sched_param parameters{};
    // On Linux, PRIO_PROCESS with a thread id changes the niceness of that one thread and not of
    // the whole process.
    if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &parameters) != 0)
        (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

// Finds the thread object whose run is calling. A context without that user data belongs to a
// script outside any Thread, which gets a script exception; callers must handle the null result in
// both cases.
CScriptThread* CurrentThreadObject()
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    auto* thread = context ? static_cast<CScriptThread*>(context->GetUserData(kThreadContextUserData)) : nullptr;
    if (!thread && context)
        context->SetException(kMainThreadMessagingText);
    return thread;
}

CScriptAny* GlobalReceive(std::int64_t timeoutMs)
{
    CScriptThread* thread = CurrentThreadObject();
    return thread ? thread->GetInbox().Pop(timeoutMs) : nullptr;
}

CScriptAny* GlobalReceiveForever()
{
    CScriptThread* thread = CurrentThreadObject();
    if (!thread)
        return nullptr;
    CScriptAny* message = nullptr;
    asIScriptContext* context = AngelScript::asGetActiveContext();
    while (!message && context->GetState() == AngelScript::asEXECUTION_ACTIVE && context->GetUserData(kThreadContextUserData)) {
        message = thread->GetInbox().Pop(kReceiveForeverSliceMs);
        auto* registry = static_cast<CScriptThreadRegistry*>(context->GetEngine()->GetUserData(kThreadRegistryUserData));
        // While stopping, Pop returns null from an empty queue without waiting, so without this
        // exit the loop would spin for as long as the context stayed active.
        if (!message && registry && registry->IsStopping())
            break;
    }
    return message;
}

void GlobalSend(CScriptAny* message)
{
    if (CScriptThread* thread = CurrentThreadObject())
        thread->GetOutbox().Push(message);
}

// Owns the reference to function that the script passed in, so it is released here when no
// registry is found; otherwise the new object takes it over. A null function is accepted, and Run
// then returns false.
CScriptThread* CreateThread(asIScriptFunction* function)
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    asIScriptEngine* engine = context ? context->GetEngine() : nullptr;
    auto* registry = engine ? static_cast<CScriptThreadRegistry*>(engine->GetUserData(kThreadRegistryUserData)) : nullptr;
    if (!registry) {
        if (function)
            function->Release();
        return nullptr;
    }
    auto* thread = new CScriptThread(*engine, *registry, function);
    // The type is flagged asOBJ_GC, so the collector must be told of each new object before it can
    // find cycles through it.
    engine->NotifyGarbageCollectorOfNewObject(thread, engine->GetTypeInfoByName("Thread"));
    return thread;
}

} // namespace

CScriptThreadRegistry::CScriptThreadRegistry(asIScriptEngine& engine, int maxRunning, bool lowPriority)
    : m_maxRunning(maxRunning), m_lowPriority(lowPriority)
{
    engine.SetUserData(this, kThreadRegistryUserData);
}

CScriptThreadRegistry::~CScriptThreadRegistry()
{
    StopAll();
}

// Tests the stop flag under the mutex that StopAll holds while setting it, so no run can slip in
// after the stop. With a cap of 2, a call at m_running 1 succeeds and makes it 2, and the next one
// is refused.
bool CScriptThreadRegistry::TryBeginThread()
{
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_running >= m_maxRunning)
        return false;
    ++m_running;
    return true;
}

void CScriptThreadRegistry::EndThread()
{
    std::lock_guard lock(m_mutex);
    --m_running;
    // Notifying under the mutex keeps StopAll from returning, and the registry from being
    // destroyed, while m_ended is still in use.
    m_ended.notify_all();
}

int CScriptThreadRegistry::GetRunningCount() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

// Nothing resets m_stopping, so a stop is final. A second call, such as the destructor's after an
// explicit one, has no running threads to wait for and returns.
void CScriptThreadRegistry::StopAll()
{
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    for (const SWaiter& waiter : m_waiters) {
        // Taking the queue's mutex orders the stop flag before the waiter's next check.
        std::lock_guard queueLock(*waiter.mutex);
        waiter.condition->notify_all();
    }
    // The wait releases m_mutex, which EndThread needs to lower the count.
    m_ended.wait(lock, [this] { return m_running == 0; });
}

void CScriptThreadRegistry::AddWaiter(std::condition_variable& waiter, std::mutex& mutex)
{
    std::lock_guard lock(m_mutex);
    m_waiters.push_back({&waiter, &mutex});
}

void CScriptThreadRegistry::RemoveWaiter(std::condition_variable& waiter)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_waiters, [&waiter](const SWaiter& item) { return item.condition == &waiter; });
}

CScriptMessageQueue::CScriptMessageQueue(CScriptThreadRegistry& registry) : m_registry(registry)
{
    registry.AddWaiter(m_condition, m_mutex);
}

CScriptMessageQueue::~CScriptMessageQueue()
{
    // Unregister first: StopAll must not find the address of a condition variable that is about to
    // be destroyed.
    m_registry.RemoveWaiter(m_condition);
    Clear();
}

void CScriptMessageQueue::Push(CScriptAny* message)
{
    if (!message)
        return;
    // The queue's own reference, which Pop passes to its caller or Clear releases.
    message->AddRef();
    std::lock_guard lock(m_mutex);
    m_messages.push_back(message);
    m_condition.notify_one();
}

CScriptAny* CScriptMessageQueue::Pop(std::int64_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Runs with the queue's mutex held, so it reads the atomic flag and does not lock the
    // registry; StopAll takes the two mutexes in the other order and the threads could deadlock.
    auto const ready = [this] { return !m_messages.empty() || m_registry.IsStopping(); };
    if (timeoutMs < 0)
        m_condition.wait(lock, ready);
    else
        m_condition.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs), ready);
    // The queue decides the result, not the reason for waking: messages already queued are still
    // delivered during a stop. With a timeout of 0 this is a plain poll.
    if (m_messages.empty())
        return nullptr;
    CScriptAny* message = m_messages.front();
    m_messages.pop_front();
    return message;
}

// Reports the queued messages to the garbage collector, so that it can see a cycle such as a
// message that holds a handle to its own Thread.
void CScriptMessageQueue::EnumReferences(asIScriptEngine& engine)
{
    std::lock_guard lock(m_mutex);
    for (CScriptAny* message : m_messages)
        engine.GCEnumCallback(message);
}

void CScriptMessageQueue::Clear()
{
    // The messages are moved out first because releasing the last reference may destroy what a
    // message holds, and that could come back to this queue, whose mutex is not recursive.
    std::deque<CScriptAny*> messages;
    {
        std::lock_guard lock(m_mutex);
        messages.swap(m_messages);
    }
    for (CScriptAny* message : messages)
        message->Release();
}

CScriptThread::CScriptThread(asIScriptEngine& engine, CScriptThreadRegistry& registry, asIScriptFunction* function)
    : m_engine(&engine), m_registry(registry), m_function(function), m_inbox(registry), m_outbox(registry)
{
}

CScriptThread::~CScriptThread()
{
    ReleaseAllReferences(nullptr);
    if (m_thread.joinable()) {
        // The last reference may be the run's own, released on its system thread.
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void CScriptThread::AddRef()
{
    // Clearing the flag tells the garbage collector that the object was touched since it was
    // marked, so it is not taken for garbage.
    m_gcFlag.store(false);
    m_refCount.fetch_add(1);
}

void CScriptThread::Release()
{
    m_gcFlag.store(false);
    // fetch_sub returns the count before the subtraction, so 1 means that this was the last
    // reference.
    if (m_refCount.fetch_sub(1) == 1)
        delete this;
}

void CScriptThread::EnumReferences(asIScriptEngine* engine)
{
    m_inbox.EnumReferences(*engine);
    m_outbox.EnumReferences(*engine);
    std::lock_guard lock(m_lock);
    if (m_function)
        engine->GCEnumCallback(m_function);
}

void CScriptThread::ReleaseAllReferences(asIScriptEngine*)
{
    m_inbox.Clear();
    m_outbox.Clear();
    std::lock_guard lock(m_lock);
    // Must come before m_engine is cleared, because the context can be returned only through the
    // engine.
    ReleaseFunctionAndContext();
    m_engine = nullptr;
}

void CScriptThread::ReleaseFunctionAndContext()
{
    if (m_function)
        m_function->Release();
    m_function = nullptr;
    if (m_context && m_engine)
        m_engine->ReturnContext(m_context);
    m_context = nullptr;
}

// Starts a run, or returns false when there is no function, a run is going on, or the registry
// refuses a slot. A finished thread can be run again.
bool CScriptThread::Run()
{
    std::unique_lock lock(m_lock);
    if (!m_function || m_running)
        return false;
    if (m_thread.joinable()) {
        // The previous run is over but was never waited for: join it before starting again.
        std::thread finished = std::move(m_thread);
        lock.unlock();
        finished.join();
        lock.lock();
        // The lock was open during the join, so another caller may have started a run or the
        // function may have been released; the conditions are tested again.
        if (!m_function || m_running || m_thread.joinable())
            return false;
    }
    if (!m_registry.TryBeginThread())
        return false;
    m_running = true;
    // The run's own reference keeps the object alive when the script drops its handles; EndRun
    // releases it.
    AddRef();
    // m_lock is still held, so Entry waits at its first line until m_thread has been assigned.
    m_thread = std::thread(&CScriptThread::Entry, this);
    return true;
}

bool CScriptThread::IsRunning()
{
    std::lock_guard lock(m_lock);
    return m_running;
}

// Reads the outbox, which the thread's script fills. The end of the run does not end this wait; a
// message or the registry's stop does.
CScriptAny* CScriptThread::ReceiveForever()
{
    CScriptAny* message = nullptr;
    while (!message && !m_registry.IsStopping())
        message = m_outbox.Pop(kReceiveForeverSliceMs);
    return message;
}

int CScriptThread::Wait(std::int64_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    // Nothing to join: the thread was never run, or an earlier Wait has already joined it.
    if (!m_thread.joinable())
        return -1;
    auto const over = [this] { return !m_running; };
    if (timeoutMs < 0)
        m_finished.wait(lock, over);
    else if (!m_finished.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs), over))
        return 0;
    // Moving the handle out under the lock lets one caller do the join. If two callers wait for
    // the same run, the second finds an empty handle and also returns 1; a later call returns -1.
    std::thread finished = std::move(m_thread);
    lock.unlock();
    if (finished.joinable())
        finished.join();
    return 1;
}

// Body of the system thread. Both ways out go through EndRun, which returns the slot that Run
// took.
void CScriptThread::Entry()
{
    std::unique_lock lock(m_lock);
    if (m_function && !m_context && m_engine)
        m_context = m_engine->RequestContext();
    if (!m_function || !m_context) {
        if (m_function && m_engine)
            m_engine->WriteMessage("", 0, 0, AngelScript::asMSGTYPE_ERROR, "Failed to start thread: no available context");
        EndRun(lock);
        return;
    }
    m_context->Prepare(m_function);
    m_context->SetUserData(this, kThreadContextUserData);
    asIScriptContext* context = m_context;
    lock.unlock();
    if (m_registry.IsLowPriority())
        LowerThreadPriority();
    Execute(*context);
    lock.lock();
    // Cleared before the context goes back, since the engine may hand it to another script, which
    // CurrentThreadObject would then mistake for this thread.
    context->SetUserData(nullptr, kThreadContextUserData);
    if (m_engine)
        m_engine->ReturnContext(context);
    m_context = nullptr;
    EndRun(lock);
}

// Runs the thread's function, with the script objects it makes counted against the engine's limit.
void CScriptThread::Execute(asIScriptContext& context)
{
    // Without an owner the guard gets no object census and an abort is not logged.
    CASEngine* owner = CASEngine::FromScriptEngine(m_engine);
    ScriptMemory::CRunGuard guard(context, owner ? &owner->GetObjectCensus() : nullptr);
    context.Execute();
    if (owner && guard.Aborted())
        owner->LogMessage(0, (std::string("Exception: ") + CASEngine::AbortText(guard.GetAbort())).c_str());
}

// Ends a run in a fixed order. The lock is opened before Release, which may delete this object and
// its mutex, and the registry reference is copied for the same reason. EndThread comes last,
// because StopAll may return as soon as the count reaches 0, while the destructor still needs the
// registry.
void CScriptThread::EndRun(std::unique_lock<std::mutex>& lock)
{
    m_running = false;
    m_finished.notify_all();
    lock.unlock();
    CScriptThreadRegistry& registry = m_registry;
    Release();
    AngelScript::asThreadCleanup();
    registry.EndThread();
}

// The type `any` must be registered beforehand, since the declarations name it. Thread has no
// factory, so scripts obtain one from Thread::CreateThread.
bool RegisterScriptThreads(asIScriptEngine& engine, CScriptThreadRegistry&)
{
    using namespace AngelScript;
    bool ok =
        engine.RegisterFuncdef("void ThreadFunction()") >= 0 && engine.RegisterObjectType("Thread", 0, asOBJ_REF | asOBJ_GC) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_ADDREF, "void f()", asMETHOD(CScriptThread, AddRef),
                                              asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_RELEASE, "void f()", asMETHOD(CScriptThread, Release),
                                              asCALL_THISCALL) >= 0;
    // The flag asOBJ_GC requires this behaviour and the four after it.
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_SETGCFLAG, "void f()", asMETHOD(CScriptThread, SetGCFlag),
                                              asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_GETGCFLAG, "bool f()", asMETHOD(CScriptThread, GetGCFlag),
                                              asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_GETREFCOUNT, "int f()", asMETHOD(CScriptThread, GetRefCount),
                                              asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_ENUMREFS, "void f(int&in)",
                                              asMETHOD(CScriptThread, EnumReferences), asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("Thread", asBEHAVE_RELEASEREFS, "void f(int&in)",
                                              asMETHOD(CScriptThread, ReleaseAllReferences), asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectMethod("Thread", "bool run()", asMETHOD(CScriptThread, Run), asCALL_THISCALL) >= 0;
    ok =
        ok && engine.RegisterObjectMethod("Thread", "bool isRunning()", asMETHOD(CScriptThread, IsRunning), asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectMethod("Thread", "void send(any &in)", asMETHOD(CScriptThread, Send), asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectMethod("Thread", "any@ receiveForever()", asMETHOD(CScriptThread, ReceiveForever),
                                           asCALL_THISCALL) >= 0;
    ok = ok && engine.RegisterObjectMethod("Thread", "any@ receive(int64 timeout=-1)", asMETHOD(CScriptThread, Receive),
                                           asCALL_THISCALL) >= 0;
    ok = ok &&
         engine.RegisterObjectMethod("Thread", "int wait(int64 timeout=-1)", asMETHOD(CScriptThread, Wait), asCALL_THISCALL) >= 0;
    ok = ok && engine.SetDefaultNamespace("Thread") >= 0;
    ok = ok && engine.RegisterGlobalFunction("any@ Receive(int64 timeout=-1)", asFUNCTION(GlobalReceive), asCALL_CDECL) >= 0;
    ok = ok && engine.RegisterGlobalFunction("any@ ReceiveForever()", asFUNCTION(GlobalReceiveForever), asCALL_CDECL) >= 0;
    ok = ok && engine.RegisterGlobalFunction("void Send(any& in)", asFUNCTION(GlobalSend), asCALL_CDECL) >= 0;
    ok = ok &&
         engine.RegisterGlobalFunction("Thread@ CreateThread(ThreadFunction @func)", asFUNCTION(CreateThread), asCALL_CDECL) >= 0;
    // Reached after a failure too, so later registrations do not land in the namespace Thread.
    engine.SetDefaultNamespace("");
    return ok;
}

} // namespace Vesk::AngelScriptEngine
