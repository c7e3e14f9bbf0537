#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::DataModel {

// Posts a proxy's own commands to the proxy thread so that none of them can run after the proxy
// is gone: each post carries a share of a liveness record that Cancel (and destruction) clears;
// a post delivered later does nothing. A posted command runs under the record's recursive mutex,
// so Cancel from another thread waits for a command that runs at that moment.
class CProxyPoster {
public:
    CProxyPoster();
    ~CProxyPoster();
    CProxyPoster(const CProxyPoster&) = delete;
    CProxyPoster& operator=(const CProxyPoster&) = delete;

    // Any thread. Posts command (not owned; it must live as long as this poster is not
    // cancelled) through invoker. With an outstanding flag the post is coalesced: nothing is
    // posted while an earlier post with the same flag waits, and the flag is cleared just before
    // the command runs, so a change that comes while it runs is posted again. False when nothing
    // was posted.
    bool Post(System::IThreadInvoker& invoker, Core::ICommand& command, std::atomic<bool>* outstanding = nullptr);
    // Any thread. Posts still queued become harmless; waits for a posted command that runs now.
    void Cancel();

    struct CShared {
        std::recursive_mutex mutex;
        bool alive = true;
    };

private:
    std::shared_ptr<CShared> m_shared;
};

} // namespace Vesk::DataModel
