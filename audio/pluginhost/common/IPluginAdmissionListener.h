#pragma once

namespace Vesk::Audio::PluginHost {

// Told when the user lets a plug-in binary that a document named load after all (the document
// gate's question): a slot that stayed missing for it may load it now. Its registration with the
// gate is also what tells the gate that an editor is open, so that there is a window to ask in.
// Main thread.
class IPluginAdmissionListener {
public:
    virtual void OnPluginAdmitted(const char* formatName, const char* path) = 0;
    virtual ~IPluginAdmissionListener() = default;
};

} // namespace Vesk::Audio::PluginHost
