/*
 * Runs the drop-down dialog and the error box for the plug-in loaders, turning every way of not
 * choosing into -1. It holds no state between calls, so one shared object serves all loaders.
 */
#include "audio/pluginhost/common/CToolkitPluginLoadUI.h"

#include "framework/core/core/TNeverDestroyed.h"
#include "framework/gui/dialogs/CDropDownDialog.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::PluginHost {

int32_t CToolkitPluginLoadUI::Choose(void* /*parent*/, const char* title, const char* prompt, const char* const* lines,
                                     int32_t count)
{
    if (lines == nullptr || count <= 0)
        return -1;
    GUI::Dialogs::CDropDownDialog dialog;
    dialog.SetMessage(prompt != nullptr ? prompt : "");
    for (int32_t i = 0; i < count; ++i)
        dialog.AddItem(lines[i]);
    if (!dialog.CreateNative(nullptr))
        return -1;
    dialog.SetTitle(title != nullptr ? title : "");
    int index = -1;
    // index starts at -1 and is range-checked even after a successful Run, so the caller can use
    // the result to index lines: with count 3 only 0 to 2 pass.
    if (!dialog.Run(&index) || index < 0 || index >= count)
        return -1;
    return index;
}

void CToolkitPluginLoadUI::ShowError(void* window, const char* message, const char* informative)
{
    GUI::MessageBoxDescription box;
    box.owner = window;
    box.messageText = message;
    box.informativeText = informative;
    box.buttonTitles[0] = "Ok";
    box.buttonCount = 1;
    box.style = GUI::kMessageBoxError;
    (void)GUI::ShowMessageBox(box);
}

CToolkitPluginLoadUI& CToolkitPluginLoadUI::Get()
{
    // Built at the first call; the language makes that initialisation happen once.
    static Core::TNeverDestroyed<CToolkitPluginLoadUI> ui;
    return *ui.Get();
}

} // namespace Vesk::Audio::PluginHost
