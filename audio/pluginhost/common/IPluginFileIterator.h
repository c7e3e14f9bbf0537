#pragma once

namespace Vesk::Audio::PluginHost {

class IAudioPluginPropertyValueFactory;

// The plug-ins of one plug-in file, as a format offers them to the scanner: a shell file holds
// several. Creating the iterator does not open the file; First does, and may throw when the
// file misbehaves. The thread that uses it (the scanner's invoker thread).
class IPluginFileIterator {
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    [[nodiscard]] virtual bool IsEnd() const = 0;
    // The current plug-in (valid while not at the end, until Next).
    [[nodiscard]] virtual const IAudioPluginPropertyValueFactory& GetValue() const = 0;
    virtual ~IPluginFileIterator() = default;
};

} // namespace Vesk::Audio::PluginHost
