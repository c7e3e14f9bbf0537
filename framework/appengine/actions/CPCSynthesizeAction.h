#pragma once
// "PCSynthesize": turns the position given by two parameters x and y into values of the target
// parameters through the PCA map of a custom property, and optionally publishes the index of the
// closest analysed document. While x or y is captured (a drag), the targets stay captured, so that
// the drag changes them in one gesture. Main thread.

#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::AppEngine::ModelActions {

class CPCSynthesizeAction : public CBaseCustomAction {
public:
    explicit CPCSynthesizeAction(const Containers::IConstNamedAttributes& attributes);
    ~CPCSynthesizeAction() override;

    void Execute() override;
    // True when the property, x and y were found.
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    // The open gestures of x and y and a running Execute.
    [[nodiscard]] int GetGestureCount() const { return m_gestures; }

private:
    void BeginGesture();
    void EndGesture();
    void CaptureTargets();
    void ReleaseTargets();
    // Listens to the capture events of x or y (add) or stops listening.
    void Listen(DataModel::IConstCaptureParam* param, bool add);
    // The target's new position for the synthesized one (false: leave the target alone).
    [[nodiscard]] static bool SnapPosition(const DataModel::IConstCaptureParam& target, double& position);

    std::string m_propertyId;
    std::string m_xId;
    std::string m_yId;
    std::string m_paramIds;
    std::string m_closestId;
    bool m_ignoreLocked;

    DataModel::IConstCaptureCustomProperty* m_property = nullptr;
    DataModel::IConstCaptureParam* m_x = nullptr;
    DataModel::IConstCaptureParam* m_y = nullptr;
    DataModel::ICaptureParam* m_closest = nullptr;
    std::vector<DataModel::ICaptureParam*> m_targets;
    int m_gestures = 0;
    Core::TCommand<CPCSynthesizeAction> m_beginGesture{this, &CPCSynthesizeAction::BeginGesture};
    Core::TCommand<CPCSynthesizeAction> m_endGesture{this, &CPCSynthesizeAction::EndGesture};
};

class CPCSynthesizeActionFactory : public TCustomActionFactory<CPCSynthesizeActionFactory, CPCSynthesizeAction> {};

} // namespace Vesk::AppEngine::ModelActions
