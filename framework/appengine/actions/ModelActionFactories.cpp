#include "framework/appengine/actions/ModelActionFactories.h"

#include "framework/appengine/actions/CSequenceAction.h"
#include "framework/appengine/model/CSkinModelFactory.h"

namespace Vesk::AppEngine {

void RegisterModelActionFactories(CSkinModelFactory& factory)
{
    using namespace ModelActions;
    // The order is fixed: "PCAnalyze", "PCSynthesize", "PCProject", "ScanDirectory", "Sequence",
    // "LoadURL", "LoadUrl" (the last two are separate factories of the same action).

    // -- "PCAnalyze", "PCSynthesize" and "PCProject" are registered here. --

    // -- "ScanDirectory" is registered here. --
    (void)factory.RegisterBuiltInActionFactory("Sequence", new CSequenceActionFactory, true);

    // -- "LoadURL" and "LoadUrl" are registered here. --
}

} // namespace Vesk::AppEngine
