#pragma once
// The document gate's question in a message box: a document names a plug-in binary outside the
// plug-in folders and the scanned plug-ins; "Load" lets it load for this session (and the slots
// that wait for it load it), "Don't Load" keeps it missing. Main thread.

#include "audio/pluginhost/common/IPluginPathQuestion.h"

namespace Vesk::Audio::PluginHost {

class CPluginPathGate;

class CToolkitPluginPathQuestion : public IPluginPathQuestion {
public:
    static constexpr const char* kTitle = "Load a Plug-In a Document Names?";
    static constexpr const char* kLoadButton = "Load";
    static constexpr const char* kDontLoadButton = "Don't Load";

    // The gate the answer goes to (not owned), set before any question.
    void SetGate(CPluginPathGate* gate) { m_gate = gate; }
    void AskAboutPlugin(const char* formatName, const char* path) override;

private:
    CPluginPathGate* m_gate = nullptr;
};

} // namespace Vesk::Audio::PluginHost
