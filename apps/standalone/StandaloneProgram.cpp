#include "apps/standalone/StandaloneProgram.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/CRunMonitor.h"
#include "apps/standalone/CStartAhead.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "framework/core/system/NamedEntries.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/OpenNativeBackend.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::StandAlonePlugin {

namespace {

void DeleteApplication(Vesk::GUI::IApplicationHandler* handler)
{
    delete handler;
}

// The plug-in scan this program runs as its own child ("--Runlet PluginsScanExec ..."), its
// progress window on the same back end as the application's windows.
int RunPluginsScanEntry(int argc, char** argv)
{
    return Vesk::Audio::PluginHost::RunPluginsScanWithWindows(argc, argv, "Lumbra");
}

const bool kPluginsScanEntryRegistered =
    Vesk::System::RegisterEntry(Vesk::Audio::PluginHost::kScanEntryName, &RunPluginsScanEntry);

} // namespace

int DispatchProgram(int argc, char** argv, ApplicationRunFunction runApplication)
{
    (void)kPluginsScanEntryRegistered;
    int result = 0;
    if (Vesk::System::RunEntryFromCommandLine(argc, argv, result))
        return result;
    if (CRunMonitor::AsksForHelp(argc, argv)) {
        std::fputs(CRunMonitor::kUsage, stdout);
        return 0;
    }
    return runApplication(argc, argv);
}

int RunStandaloneApplication(int argc, char** argv)
{
    // The mixer, the first pictures, the system font and the skin's XML reader are made beside the
    // back end's open and the core's build.
    CStartAhead ahead(ProductEntry::GetPackageInfo());
    std::unique_ptr<Vesk::GUI::Native::INativeBackend> backend = Vesk::GUI::Native::OpenNativeBackend("Lumbra");
    Vesk::GUI::Native::CBackendWindows windows(*backend, Vesk::GUI::Native::CNativeLoop::Main());
    const auto create = [&ahead](Vesk::GUI::IApplication*) -> Vesk::GUI::IApplicationHandler* {
        CPluginApplication::CServices services;
        services.startAhead = &ahead;
        return new CPluginApplication(std::move(services));
    };
    return Vesk::GUI::RunApplication(create, &DeleteApplication, argc, argv);
}

} // namespace VeskExt::StandAlonePlugin
