#include "audio/pluginhost/common/PluginsScanExec.h"

#include <cstring>
#include <string>

#include "audio/pluginhost/common/CInteractivePluginsScanner.h"

namespace Vesk::Audio::PluginHost {

int PluginsScanExec(int argc, char** argv)
{
    if (argc >= 3 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], kScanEntryName) == 0)
        return RunPluginsScan(argc, argv);
    return 0;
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
    if (prepare)
        prepare(scanner.GetScanner());
    scanner.RunModal(nullptr);
    return 0;
}

} // namespace Vesk::Audio::PluginHost
