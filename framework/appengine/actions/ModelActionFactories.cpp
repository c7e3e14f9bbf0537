#include "framework/appengine/actions/ModelActionFactories.h"

#include "framework/appengine/actions/CLoadURLAction.h"
#include "framework/appengine/actions/CPCAnalyzeAction.h"
#include "framework/appengine/actions/CPCProjectAction.h"
#include "framework/appengine/actions/CPCSynthesizeAction.h"
#include "framework/appengine/actions/CScanDirectoryAction.h"
#include "framework/appengine/actions/CSequenceAction.h"
#include "framework/appengine/model/CSkinModelFactory.h"

namespace Vesk::AppEngine {

void RegisterModelActionFactories(CSkinModelFactory& factory)
{
    using namespace ModelActions;
    // The order is fixed: "PCAnalyze", "PCSynthesize", "PCProject", "ScanDirectory", "Sequence",
    // "LoadURL", "LoadUrl" (the last two are separate factories of the same action).

    (void)factory.RegisterBuiltInActionFactory("PCAnalyze", new CPCAnalyzeActionFactory, true);
    (void)factory.RegisterBuiltInActionFactory("PCSynthesize", new CPCSynthesizeActionFactory, true);
    (void)factory.RegisterBuiltInActionFactory("PCProject", new CPCProjectActionFactory, true);

    (void)factory.RegisterBuiltInActionFactory("ScanDirectory", new CScanDirectoryActionFactory, true);
    (void)factory.RegisterBuiltInActionFactory("Sequence", new CSequenceActionFactory, true);

    (void)factory.RegisterBuiltInActionFactory("LoadURL", new CLoadURLActionFactory, true);
    (void)factory.RegisterBuiltInActionFactory("LoadUrl", new CLoadURLActionFactory, true);
}

} // namespace Vesk::AppEngine
