#include "framework/gui/dialogs/ISystemPanelScript.h"

namespace Vesk::GUI::Dialogs {

namespace {
// The application's setting, like its back end: set before panels run, main thread only.
ISystemPanelScript* g_script = nullptr;
} // namespace

void SetSystemPanelScript(ISystemPanelScript* script)
{
    g_script = script;
}

ISystemPanelScript* GetSystemPanelScript()
{
    return g_script;
}

} // namespace Vesk::GUI::Dialogs
