#include "framework/datamodel/controls/CParamViewer.h"

namespace Vesk::DataModel::Controls {

CParamViewer::CParamViewer(const IConstCaptureParam* object)
{
    if (object != nullptr)
        ConnectObject(object);
}

} // namespace Vesk::DataModel::Controls
