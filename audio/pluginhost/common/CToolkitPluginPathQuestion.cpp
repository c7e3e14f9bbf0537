/*
 * Asks the user about one plug-in binary in a warning box and passes a "Load" answer on to the
 * gate as a grant; any other answer leaves the gate as it was.
 */
#include "audio/pluginhost/common/CToolkitPluginPathQuestion.h"

#include <string>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::PluginHost {

namespace {

// These serve both as positions in buttonTitles and as the results ShowMessageBox is compared
// with, so the two uses must stay in step.
constexpr int kDontLoad = 0;
constexpr int kLoad = 1;

} // namespace

void CToolkitPluginPathQuestion::AskAboutPlugin(const char* formatName, const char* path)
{
    // The same two strings go into the question and to Grant, so what is granted is what was
    // shown.
    const std::string format = formatName != nullptr ? formatName : "";
    const std::string binary = path != nullptr ? path : "";
    const std::string text = "A document names the " + format + " plug-in \"" + binary +
                             "\", which lies outside the plug-in folders and the plug-ins you scanned.\n\nLoading it runs "
                             "its code. Load it only if you trust the document and the plug-in.";
    GUI::MessageBoxDescription box;
    box.messageText = kTitle;
    box.informativeText = text.c_str();
    box.buttonTitles[kDontLoad] = kDontLoadButton;
    box.buttonTitles[kLoad] = kLoadButton;
    box.buttonCount = 2;
    box.style = GUI::kMessageBoxWarning;
    if (GUI::ShowMessageBox(box) == kLoad && m_gate != nullptr)
        m_gate->Grant(format.c_str(), binary.c_str());
}

} // namespace Vesk::Audio::PluginHost
