#include "apps/standalone/StandaloneProgram.h"

#include <cstdio>
#include <memory>

#include "apps/standalone/CPluginApplication.h"
#include "apps/standalone/CRunMonitor.h"
#include "apps/standalone/CStartPreloads.h"
#include "audio/pluginhost/common/PluginsScanExec.h"
#include "framework/core/system/NamedEntries.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/OpenNativeBackend.h"

namespace VeskExt::StandAlonePlugin {

namespace {

Vesk::GUI::IApplicationHandler* CreateApplication(Vesk::GUI::IApplication*)
{
    return new CPluginApplication();
}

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
    // The system font and the skin's XML reader load beside the back end's and the core's start.
    const CStartPreloads preloads;
    std::unique_ptr<Vesk::GUI::Native::INativeBackend> backend = Vesk::GUI::Native::OpenNativeBackend("Lumbra");
    Vesk::GUI::Native::CBackendWindows windows(*backend, Vesk::GUI::Native::CNativeLoop::Main());
    return Vesk::GUI::RunApplication(&CreateApplication, &DeleteApplication, argc, argv);
}

} // namespace VeskExt::StandAlonePlugin
