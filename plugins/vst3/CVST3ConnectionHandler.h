#pragma once

#include <vector>

#include "platform/vst3/Vst3View.h"

namespace VeskExt::VST3Plugin {

// The process's one registration of the editors' X connection with a host's run loop: the
// connection's descriptor is watched by the loop of the first attached editor and moves to the
// next one's when that editor leaves; with the last editor it is unregistered. A readable
// descriptor serves the editors. A process-wide object that is never deleted (the host's loop
// holds no reference that outlives the registration). Main thread.
class CVST3ConnectionHandler final : public Steinberg::Linux::IEventHandler {
public:
    static CVST3ConnectionHandler& Get();

    // An editor attached with that loop (not owned; its editor keeps it until Detach).
    void Attach(Steinberg::Linux::IRunLoop& loop);
    void Detach(Steinberg::Linux::IRunLoop& loop);

    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override { return 1; }
    Steinberg::uint32 release() override { return 1; }
    void onFDIsSet(Steinberg::Linux::FileDescriptor fd) override;

private:
    CVST3ConnectionHandler() = default;
    // Registers with the first attached loop when none watches the descriptor.
    void Register();
    void Unregister();

    std::vector<Steinberg::Linux::IRunLoop*> m_loops;
    Steinberg::Linux::IRunLoop* m_serving = nullptr;
};

} // namespace VeskExt::VST3Plugin
