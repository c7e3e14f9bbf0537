#pragma once
// The process's one X connection for windows embedded in other programs' windows (plug-in editors
// in a host's windows), shared by every editor of every instance: the first hold opens it (the
// display DISPLAY names) together with its link to the main loop, bound to the holder's thread;
// the last hold's release closes it, so that nothing of it stays (no connection, no descriptor).
// Where the process already shows windows of ours on an X server, that connection is used instead.
// Its events are served the way the host serves its plug-ins: the host calls Serve from its own
// loop (when the connection's descriptor is readable and on a timer). Main thread.
#include <memory>

namespace Vesk::GUI::Native {

class CBackendWindows;
class CX11Backend;

class CEmbeddingConnection {
public:
    // A hold on the connection; null when no X server answers (or the process's windows are on
    // a back end without an X server).
    [[nodiscard]] static std::shared_ptr<CEmbeddingConnection> Acquire();
    // The descriptor of the open connection; -1 when none is open.
    [[nodiscard]] static int GetOpenDescriptor();
    // One pass of the main loop that waits for nothing: due timers, posted commands and the
    // connection's events. A call from inside another (a host serving its loop from inside one of
    // our calls) or from another thread than the loop's returns at once.
    static void Serve();

    CEmbeddingConnection(std::unique_ptr<CX11Backend> backend, CBackendWindows* shared);
    ~CEmbeddingConnection();
    CEmbeddingConnection(const CEmbeddingConnection&) = delete;
    CEmbeddingConnection& operator=(const CEmbeddingConnection&) = delete;

    [[nodiscard]] CX11Backend& GetBackend() const;
    [[nodiscard]] CBackendWindows& GetWindows() const;
    [[nodiscard]] int GetFileDescriptor() const;

private:
    // Null when the process's own windows' connection is used.
    std::unique_ptr<CX11Backend> m_backend;
    std::unique_ptr<CBackendWindows> m_ownWindows;
    CBackendWindows* m_windows;
};

} // namespace Vesk::GUI::Native
