#pragma once

#include <mutex>

namespace Vesk::Core {

// A hold on one process-wide instance of T per owner type: the first hold creates the instance,
// later holds share it, and the last release deletes it. The instance pointer and the user count
// sit under a process-wide lock of type Lock (one per owner type). Any thread, but never the
// instance's own thread when T is a thread that joins on deletion.
template <class T, class Owner, class Lock>
class TSingletonInstance {
public:
    TSingletonInstance() = default;
    ~TSingletonInstance() { Release(); }
    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // The shared instance; created by the first hold of the process.
    T& Get()
    {
        if (m_instance != nullptr)
            return *m_instance;
        CShared& shared = Shared();
        std::lock_guard<Lock> lock(shared.lock);
        if (shared.users++ == 0)
            shared.instance = new T();
        m_instance = shared.instance;
        return *m_instance;
    }

    // Gives the hold back; the last one deletes the instance (outside the lock).
    void Release()
    {
        if (m_instance == nullptr)
            return;
        CShared& shared = Shared();
        T* last = nullptr;
        {
            std::lock_guard<Lock> lock(shared.lock);
            if (--shared.users == 0) {
                last = shared.instance;
                shared.instance = nullptr;
            }
        }
        m_instance = nullptr;
        delete last;
    }

    // Holders in the process.
    [[nodiscard]] static int GetUserCount()
    {
        CShared& shared = Shared();
        std::lock_guard<Lock> lock(shared.lock);
        return shared.users;
    }

private:
    struct CShared {
        Lock lock;
        T* instance = nullptr;
        int users = 0;
    };

    static CShared& Shared()
    {
        static CShared shared;
        return shared;
    }

    T* m_instance = nullptr;
};

} // namespace Vesk::Core
