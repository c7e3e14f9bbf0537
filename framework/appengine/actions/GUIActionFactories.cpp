#include "framework/appengine/actions/GUIActionFactories.h"

#include "framework/appengine/actions/CCopyObjectAction.h"
#include "framework/appengine/actions/CLaunchColorDialogAction.h"
#include "framework/appengine/actions/CLaunchFileDialogAction.h"
#include "framework/appengine/actions/CLaunchFolderSelectDialogAction.h"
#include "framework/appengine/actions/CLaunchObjectLoadDialogAction.h"
#include "framework/appengine/actions/CLaunchObjectSaveDialogAction.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/appengine/actions/COpenDirectoryAction.h"
#include "framework/appengine/actions/COpenURLAction.h"
#include "framework/appengine/actions/CPasteObjectAction.h"
#include "framework/appengine/actions/CRemoveDirectoryAction.h"
#include "framework/appengine/actions/CSaveObjectAction.h"
#include "framework/appengine/actions/CShowMessageBoxAction.h"
#include "framework/appengine/model/CSkinModelFactory.h"

namespace Vesk::AppEngine {

void RegisterGUIActionFactories(CSkinModelFactory& factory)
{
    using namespace GUIActions;
    ICustomActionFactory* factories[] = {
        new CLaunchColorDialogActionFactory,
        new CLaunchFileOpenDialogActionFactory,
        new CLaunchFileSaveDialogActionFactory,
        new CLaunchFolderSelectDialogActionFactory,
        new CShowMessageBoxActionFactory,
        new COpenURLActionFactory,
        new COpenDirectoryActionFactory,
        new CRemoveDirectoryActionFactory,
        new CLaunchObjectLoadDialogActionFactory,
        new CLaunchObjectSaveDialogActionFactory,
        new CCopyObjectActionFactory,
        new CPasteObjectActionFactory,
        new CLoadObjectActionFactory,
        new CSaveObjectActionFactory,
    };
    static_assert(std::size(factories) == std::size(kGUIActionNames));
    for (std::size_t index = 0; index < std::size(factories); ++index)
        (void)factory.RegisterBuiltInActionFactory(kGUIActionNames[index], factories[index], true);
}

} // namespace Vesk::AppEngine
