#pragma once
// "PCProject": places the current values of the analysed parameters on the PCA map of a custom
// property and sets the two parameters x and y to that position. Main thread.

#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::AppEngine::ModelActions {

class CPCProjectAction : public CBaseCustomAction {
public:
    explicit CPCProjectAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    // True when the property, x and y were found.
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

private:
    std::string m_propertyId;
    std::string m_paramIds;
    std::string m_xId;
    std::string m_yId;

    DataModel::IConstCaptureCustomProperty* m_property = nullptr;
    DataModel::ICaptureParam* m_x = nullptr;
    DataModel::ICaptureParam* m_y = nullptr;
    std::vector<DataModel::ICaptureParam*> m_params;
};

class CPCProjectActionFactory : public TCustomActionFactory<CPCProjectActionFactory, CPCProjectAction> {};

} // namespace Vesk::AppEngine::ModelActions
