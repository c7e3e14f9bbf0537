/*
 * Starts a plug-in scan from command line arguments: one entry tests the name in argv[1], another
 * opens a window back end first, and both end in the overload that sets up the scanner and runs it
 * modally. The result is 0 whether or not a scan ran, so callers cannot tell from it.
 */
#include "audio/pluginhost/common/PluginsScanExec.h"

#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/common/CInteractivePluginsScanner.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/OpenNativeBackend.h"

namespace Vesk::Audio::PluginHost {

int PluginsScanExec(int argc, char** argv)
{
    if (argc >= 3 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], kScanEntryName) == 0)
        return RunPluginsScan(argc, argv);
    return 0;
}

int RunPluginsScanWithWindows(int argc, char** argv, const char* programName)
{
    std::unique_ptr<GUI::Native::INativeBackend> backend = GUI::Native::OpenNativeBackend(programName);
    // Built on backend and declared after it, so it is destroyed first; both last until the scan
    // returns.
    GUI::Native::CBackendWindows windows(*backend, GUI::Native::CNativeLoop::Main());
    return PluginsScanExec(argc, argv);
}

int RunPluginsScan(int argc, char** argv)
{
    return RunPluginsScan(argc, argv, {});
}

int RunPluginsScan(int argc, char** argv, const std::function<void(CPluginsScanner&)>& prepare)
{
    if (argc < 3 || argv == nullptr || argv[2] == nullptr)
        return 0;
    CInteractivePluginsScanner scanner;
    scanner.SetOutputFolder(argv[2]);
    if (argc >= 4 && argv[3] != nullptr)
        scanner.SetVSTPaths(argv[3]);
    scanner.SetLogFile((std::string(argv[2]) + "/" + kScanLogName).c_str());
    // The short overload passes an empty function, and calling that would throw.
    if (prepare)
        prepare(scanner.GetScanner());
    scanner.RunModal(nullptr);
    return 0;
}

} // namespace Vesk::Audio::PluginHost
