#pragma once
// Commands that listeners post to a thread invoker on behalf of an object that may be gone by the
// time they run (a skin reload destroys the actions whose plug-in listeners posted them). Every
// posted command is handed to the invoker and carries the guard's current token; Revoke marks the
// token dead, so commands posted before it do nothing, and starts a new one.
// Threads: Post from any thread, but only while the listeners that call it are attached (their
// providers' removal waits for a notification under way, so Revoke never meets a Post); Revoke and
// the posted commands on the invoker's thread.
#include <atomic>
#include <memory>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

class CPostGuard {
public:
    CPostGuard() = default;
    ~CPostGuard() { m_token->live.store(false, std::memory_order_release); }
    CPostGuard(const CPostGuard&) = delete;
    CPostGuard& operator=(const CPostGuard&) = delete;

    // Any thread (see above). Posts a command that runs target's member unless revoked first;
    // false when the invoker refused it (it then deleted the command).
    template <class T>
    bool Post(System::IThreadInvoker& invoker, T& target, void (T::*member)())
    {
        return invoker.Post(new TGuardedCommand<T>(m_token, target, member), true);
    }

    // The invoker's thread. Commands posted so far do nothing when they run. A token that no
    // command holds is kept: there is nothing to revoke (a command gets its copy in Post, which
    // never meets Revoke, and gives it up on the invoker's thread or inside a refused Post).
    void Revoke()
    {
        if (m_token.use_count() == 1)
            return;
        m_token->live.store(false, std::memory_order_release);
        m_token = std::make_shared<SToken>();
    }

private:
    struct SToken {
        std::atomic<bool> live{true};
    };

    template <class T>
    class TGuardedCommand : public Core::ICommand {
    public:
        TGuardedCommand(std::shared_ptr<SToken> token, T& target, void (T::*member)())
            : m_token(std::move(token)), m_target(target), m_member(member)
        {
        }
        void Execute() override
        {
            if (m_token->live.load(std::memory_order_acquire))
                (m_target.*m_member)();
        }

    private:
        std::shared_ptr<SToken> m_token;
        T& m_target;
        void (T::*m_member)();
    };

    std::shared_ptr<SToken> m_token = std::make_shared<SToken>();
};

} // namespace Vesk::Audio::PluginHost
