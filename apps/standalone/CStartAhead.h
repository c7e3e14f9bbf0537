#pragma once
// What the program's start needs first, begun on threads of their own before anything else: the
// mixer the core wraps, the pictures the start shows first (CPicturesAhead) and the preloads
// (CStartPreloads: the system font and the skin's XML reader, each on a thread of its own; the
// reader's thread then runs the first skin's pre-parse). The mixer builds beside the back end's
// open and the rest of the core's build, which need it only when the core takes it; its thread's
// heap grows by a room first (CHeapRoom), a block at a time rather than a page. The threads, the
// plug-in internals' shared message loop thread that the core holds and the process barrier's
// registration are all started before the preloads load a library: a thread started while a
// library loads waits for the load's end, and the main thread waited so for the XML reader's load.
// Before all of them the main thread's heap grows by the start's room, faulted in on a thread of
// its own (CHeapAhead).
//
// Main thread: made, taken from and destroyed there; the mixer's thread only builds the mixer.
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "apps/standalone/CHeapAhead.h"
#include "apps/standalone/CHeapRoom.h"
#include "apps/standalone/CPicturesAhead.h"
#include "apps/standalone/CStartPreloads.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CSharedMessageLoopThread.h"

namespace Vesk::Audio::Plugin {
class CPackageInfo;
}

namespace VeskExt::StandAlonePlugin {

class CStartAhead {
public:
    // packageInfo: the product's, whose folders hold the pictures.
    explicit CStartAhead(const Vesk::Audio::Plugin::CPackageInfo& packageInfo);
    // Waits for the threads; a mixer nobody took goes.
    ~CStartAhead();
    CStartAhead(const CStartAhead&) = delete;
    CStartAhead& operator=(const CStartAhead&) = delete;

    // Waits for the mixer's build and hands it over; null after the first call.
    [[nodiscard]] std::unique_ptr<Vesk::Audio::DSP::IFilter> TakeDSPCore();
    [[nodiscard]] CPicturesAhead& GetPictures() { return m_pictures; }
    // The preloads' reader thread, which runs what is posted to it once the XML reader is loaded;
    // null after EndStart.
    [[nodiscard]] Vesk::System::IThreadInvoker* GetPreloads() { return m_preloads ? &*m_preloads : nullptr; }
    // Once the main window is up: the pictures, the heap's room and the preloads' threads are let go.
    void EndStart();

    // The splash image at its scale, then the default skin's pictures, as the start asks for them.
    [[nodiscard]] static std::vector<CPicturesAhead::SPicture>
    StartPictures(const Vesk::Audio::Plugin::CPackageInfo& packageInfo);

    // About what the mixer's build takes of its thread's heap.
    static constexpr std::size_t kDSPCoreRoom = std::size_t{8} << 20;
    static constexpr const char* kSplashImage = "Resources/splash.png";
    static constexpr double kSplashScale = 0.5;

private:
    // First: the heap grows before any thread starts.
    CHeapAhead m_heap;
    std::unique_ptr<Vesk::Audio::DSP::IFilter> m_dspCore;
    std::thread m_dspCoreThread;
    CPicturesAhead m_pictures;
    // Held until the core holds it.
    Vesk::Audio::Plugin::CSharedMessageLoopThread m_messageLoop;
    // Last: its thread loads libraries.
    std::optional<CStartPreloads> m_preloads;
};

} // namespace VeskExt::StandAlonePlugin
