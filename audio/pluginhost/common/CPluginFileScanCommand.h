#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/IPluginFileIterator.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CWaitableEvent.h"

namespace Vesk::Audio::PluginHost {

class PlugDataSaver;

// Opens one plug-in file and describes each plug-in in it. It runs on the invoker's thread (or
// the scan's when there is none); each further plug-in of a shell file is a command of its own
// posted to the invoker, so the GUI thread handles other events between two plug-ins. The scan
// thread waits for WaitDone, which is set exactly once, when the last plug-in of the file has
// been handled or dropped.
class CPluginFileScanCommand : public Core::ICommand {
public:
    CPluginFileScanCommand(std::string path, const SPluginFormat& format, PlugDataSaver& saver, const SScanContext& context);
    ~CPluginFileScanCommand() override = default;

    // The invoker's thread.
    void Execute() override;
    // The scan's thread.
    void WaitDone() { (void)m_done.Wait(-1); }
    // Whether a description of this file could not be written. Read after WaitDone.
    [[nodiscard]] bool HasFailedExport() const { return m_failedExport; }

private:
    class CPluginItemCommand;

    void Log(int32_t type, const std::string& text) const;
    void SetDone() { (void)m_done.Set(); }
    // Describes the iterator's current plug-in and moves on; false when the file is finished.
    [[nodiscard]] bool DescribeCurrent(IPluginFileIterator& iterator);
    // Hands the iterator to the next item command, or finishes the file.
    void Continue(std::unique_ptr<IPluginFileIterator> iterator);

    const std::string m_path;
    const SPluginFormat& m_format;
    PlugDataSaver& m_saver;
    const SScanContext& m_context;
    System::CWaitableEvent m_done;
    bool m_failedExport = false;
};

} // namespace Vesk::Audio::PluginHost
