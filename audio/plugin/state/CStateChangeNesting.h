#pragma once

#include "audio/plugin/state/IStateChangeSteps.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/ILock.h"

namespace Vesk::Audio::Plugin {

// Nested state changes of the plug-in internals: the state lock is held from the outermost begin
// to the outermost end, whatever the nesting, and only the outermost pair reaches the steps.
//
// The state-change lock guards only the nesting counter and is never held while waiting for the
// state lock: a begin first waits for the state lock (a change on another thread finishes first),
// then counts. So a state load and an editor's begin/end pair on another thread serialise instead
// of deadlocking. Begin and end of one state change run on the same thread.
//
// An outer lock (the editor's), when there is one, is taken before the state lock and held as long:
// the steps reach the editor under the state lock, and the editor reads the state under its own.
class CStateChangeNesting {
public:
    // Set-up only. The lock and the steps must outlive this object.
    CStateChangeNesting(System::CCriticalSection& stateLock, IStateChangeSteps& steps);
    CStateChangeNesting(const CStateChangeNesting&) = delete;
    CStateChangeNesting& operator=(const CStateChangeNesting&) = delete;

    // The lock taken before the state lock (null: none); it must outlive this object. Set-up only.
    void SetOuterLock(Core::ILock* lock) { m_outerLock = lock; }

    // Any thread but the audio thread (waits for the outer lock and the state lock).
    void Begin();
    // As Begin when both locks are free or held by this thread; false, changing nothing, when
    // another thread holds one. Any thread but the audio thread.
    [[nodiscard]] bool TryBegin();
    // The thread that began the change.
    void End();
    // As End, but without the ended step: true when the outermost change ended (the state lock
    // is released, the outer lock still held), and the caller then calls NotifyEnded once what
    // must come first is done. The thread that began the change.
    [[nodiscard]] bool EndBeforeNotice();
    // The ended step, then the outer lock's release. After an EndBeforeNotice that answered true.
    void NotifyEnded();
    // Any thread.
    [[nodiscard]] int GetDepth() const;

private:
    // With both locks just taken: counts the level and keeps the one hold of the outermost.
    void Count();
    void UnlockOuter();

    System::CCriticalSection& m_stateLock;
    Core::ILock* m_outerLock = nullptr;
    IStateChangeSteps& m_steps;
    mutable System::CCriticalSection m_counterLock;
    int m_depth = 0;
};

} // namespace Vesk::Audio::Plugin
