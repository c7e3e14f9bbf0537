#pragma once

#include <memory>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::AppEngine {

// Posts member calls of an object to a thread invoker so that a call still queued when the object
// goes does nothing. The object cuts the lifeline in its destructor; both the cut and the posted
// calls run on the invoker's thread, so the lifeline needs no lock.
template <class T>
class TPostLifeline {
public:
    using Member = void (T::*)();

    explicit TPostLifeline(T* target) : m_line(std::make_shared<SLine>(SLine{target})) {}
    // The invoker's thread.
    ~TPostLifeline() { m_line->target = nullptr; }
    TPostLifeline(const TPostLifeline&) = delete;
    TPostLifeline& operator=(const TPostLifeline&) = delete;

    // Any thread. False when the invoker refused the call (which then never runs).
    [[nodiscard]] bool Post(System::IThreadInvoker& invoker, Member member) const
    {
        auto call = std::make_unique<CCall>(m_line, member);
        if (!invoker.Post(call.get(), true))
            return false;
        call.release();
        return true;
    }

private:
    struct SLine {
        T* target;
    };
    class CCall : public Core::ICommand {
    public:
        CCall(std::shared_ptr<SLine> line, Member member) : m_line(std::move(line)), m_member(member) {}
        void Execute() override
        {
            if (m_line->target != nullptr)
                (m_line->target->*m_member)();
        }

    private:
        std::shared_ptr<SLine> m_line;
        Member m_member;
    };

    const std::shared_ptr<SLine> m_line;
};

} // namespace Vesk::AppEngine
