/*
 * Shares one connection among its holders through a weak pointer, so the record itself doesn't
 * keep it open. Acquire returns the live connection, borrows the current windows' one, or opens
 * its own; Serve then runs the main loop in passes started from outside.
 */
#include "framework/gui/native/CEmbeddingConnection.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CX11Backend.h"
#include <X11/Xlib.h>
#include <chrono>

namespace Vesk::GUI::Native {

namespace {

std::weak_ptr<CEmbeddingConnection>& OpenConnection()
{
    static std::weak_ptr<CEmbeddingConnection> open;
    return open;
}

} // namespace

std::shared_ptr<CEmbeddingConnection> CEmbeddingConnection::Acquire()
{
    if (std::shared_ptr<CEmbeddingConnection> open = OpenConnection().lock())
        return open;
    CNativeLoop::Main().BindToCurrentThread();
    std::shared_ptr<CEmbeddingConnection> connection;
    if (CBackendWindows* current = CBackendWindows::GetCurrent()) {
        // GetBackend casts without a check and relies on this test.
        if (dynamic_cast<CX11Backend*>(&current->GetBackend()) == nullptr)
            return nullptr;
        connection = std::make_shared<CEmbeddingConnection>(nullptr, current);
    } else {
        auto backend = std::make_unique<CX11Backend>();
        if (!backend->Open(nullptr))
            return nullptr;
        connection = std::make_shared<CEmbeddingConnection>(std::move(backend), nullptr);
    }
    // Recorded only on success, so a failed attempt leaves the next Acquire free to try again.
    OpenConnection() = connection;
    return connection;
}

int CEmbeddingConnection::GetOpenDescriptor()
{
    // Locking the weak pointer never opens a connection; the temporary hold keeps it alive during
    // the query.
    std::shared_ptr<CEmbeddingConnection> open = OpenConnection().lock();
    return open != nullptr ? open->GetFileDescriptor() : -1;
}

void CEmbeddingConnection::Serve()
{
    static bool serving = false;
    CNativeLoop& loop = CNativeLoop::Main();
    // The thread test comes first, so other threads return without reading the unsynchronised
    // flag.
    if (!loop.IsLoopThread() || serving)
        return;
    serving = true;
    (void)loop.RunOnce(std::chrono::milliseconds(0));
    serving = false;
}

CEmbeddingConnection::CEmbeddingConnection(std::unique_ptr<CX11Backend> backend, CBackendWindows* shared)
    : m_backend(std::move(backend)), m_windows(shared)
{
    // With a backend of its own the object builds the windows link too; otherwise m_windows stays
    // the borrowed pointer, which is not deleted here.
    if (m_backend != nullptr) {
        m_ownWindows = std::make_unique<CBackendWindows>(*m_backend, CNativeLoop::Main());
        m_windows = m_ownWindows.get();
    }
}

CEmbeddingConnection::~CEmbeddingConnection()
{
    // The link holds a reference to the backend, so it is destroyed first.
    m_ownWindows.reset();
    m_backend.reset();
}

CX11Backend& CEmbeddingConnection::GetBackend() const
{
    return static_cast<CX11Backend&>(m_windows->GetBackend());
}

CBackendWindows& CEmbeddingConnection::GetWindows() const
{
    return *m_windows;
}

int CEmbeddingConnection::GetFileDescriptor() const
{
    return ConnectionNumber(GetBackend().GetDisplay());
}

} // namespace Vesk::GUI::Native
