#pragma once

#include "framework/core/system/CMessageLoopThread.h"

namespace Vesk::Audio::Plugin {

// A hold on the one message-loop thread that every plug-in internals object of the process shares
// for its timers and models: the first hold creates the thread, the last release deletes it.
// Any thread but the loop's own.
class CSharedMessageLoopThread {
public:
    CSharedMessageLoopThread() = default;
    ~CSharedMessageLoopThread() { Release(); }
    CSharedMessageLoopThread(const CSharedMessageLoopThread&) = delete;
    CSharedMessageLoopThread& operator=(const CSharedMessageLoopThread&) = delete;

    System::CMessageLoopThread& Get();
    void Release();
    // Holders in the process.
    [[nodiscard]] static int GetUserCount();

private:
    System::CMessageLoopThread* m_thread = nullptr;
};

} // namespace Vesk::Audio::Plugin
