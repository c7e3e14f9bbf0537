/*
 * Execute asks the map in the property for a row of positions at the point (x, y) and writes them
 * to the targets. The action also listens to the capture events of x and y, and a shared counter,
 * m_gestures, decides when the targets are captured and released. Execute takes part in that same
 * count, so it works alike inside a drag and outside one. Connect and Disconnect must keep the
 * listeners in step with the x and y pointers.
 */
#include "framework/appengine/actions/CPCSynthesizeAction.h"

#include <cmath>

#include "framework/appengine/actions/PCAActionSupport.h"

namespace Vesk::AppEngine::ModelActions {

using ActionAttributes::ReadText;

CPCSynthesizeAction::CPCSynthesizeAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(ReadText(attributes, "property_id")), m_xId(ReadText(attributes, "x_param_id")),
      m_yId(ReadText(attributes, "y_param_id")), m_paramIds(ReadText(attributes, "param_ids")),
      m_closestId(ReadText(attributes, "closest_item_param_id")),
      m_ignoreLocked(ReadText(attributes, "ignore_locked_params") == "true")
{
}

CPCSynthesizeAction::~CPCSynthesizeAction()
{
    // The listeners are members of this object, so the parameters must let go of them before they
    // are destroyed.
    Listen(m_x, false);
    Listen(m_y, false);
}

bool CPCSynthesizeAction::Connect(IAppModelConnect& model)
{
    Core::IMessageLog* log = GetMessageLog();
    // The old x and y are released before the lookups below overwrite the pointers; otherwise a
    // relink would leave listeners on parameters the action no longer knows, or add them twice.
    Listen(m_x, false);
    Listen(m_y, false);
    const bool property = ConnectAlways(model, m_propertyId, "property", log, m_property);
    const bool x = ConnectAlways(model, m_xId, "param", log, m_x);
    const bool y = ConnectAlways(model, m_yId, "param", log, m_y);
    (void)ConnectId(model, m_closestId, "param", m_closest);
    m_targets.clear();
    ConnectList(model, m_paramIds, "parameter", log, m_targets);
    // Listening starts after the target list is filled, so a gesture that begins now captures the
    // new targets.
    Listen(m_x, true);
    Listen(m_y, true);
    return property && x && y;
}

void CPCSynthesizeAction::Disconnect()
{
    m_property = nullptr;
    m_closest = nullptr;
    // Removing the listeners needs the pointers, so these calls come before x and y are set to
    // null.
    Listen(m_x, false);
    Listen(m_y, false);
    m_x = nullptr;
    m_y = nullptr;
}

void CPCSynthesizeAction::Listen(DataModel::IConstCaptureParam* param, bool add)
{
    if (param == nullptr)
        return;
    if (add) {
        param->GetBeginCaptureEventProvider().AddListenerRef(m_beginGesture);
        param->GetEndCaptureEventProvider().AddListenerRef(m_endGesture);
    } else {
        param->GetBeginCaptureEventProvider().RemoveListenerRef(m_beginGesture);
        param->GetEndCaptureEventProvider().RemoveListenerRef(m_endGesture);
    }
}

void CPCSynthesizeAction::BeginGesture()
{
    // The first of the overlapping gestures captures the targets. Dragging x makes the count 1, y
    // joining makes it 2 and an Execute meanwhile 3; the targets are released when it is back at
    // 0.
    if (m_gestures++ == 0)
        CaptureTargets();
}

void CPCSynthesizeAction::EndGesture()
{
    // A release whose capture came before the action listened closes nothing.
    if (m_gestures == 0)
        return;
    if (--m_gestures == 0)
        ReleaseTargets();
}

void CPCSynthesizeAction::CaptureTargets()
{
    for (DataModel::ICaptureParam* target : m_targets) {
        if (target != nullptr)
            target->BeginCapture();
    }
}

void CPCSynthesizeAction::ReleaseTargets()
{
    for (DataModel::ICaptureParam* target : m_targets) {
        if (target != nullptr)
            target->EndCapture();
    }
}

bool CPCSynthesizeAction::SnapPosition(const DataModel::IConstCaptureParam& target, double& p)
{
    // Written as comparisons so that NaN reaches the last test.
    if (p > 1.0)
        p = 1.0;
    if (p < 0.0)
        p = 0.0;
    // Positions within 1e-10 of an end land exactly on it, so 0.99999999995 becomes 1 and the
    // rounding of the synthesis does not leave a target just short of its limit.
    if (p < 1e-10) {
        p = 0.0;
    } else if (p > 0.9999999999) {
        p = 1.0;
    } else {
        // The same tolerance pulls a position onto the target's default. NaN fails every
        // comparison up to here and is caught by the test below.
        const double d = PositionOf(target, target.GetInfo().GetDefault());
        if (std::fabs(d - p) < 1e-10)
            p = d;
        if (std::isnan(p))
            return false;
    }
    return true;
}

void CPCSynthesizeAction::Execute()
{
    if (m_property == nullptr || m_x == nullptr || m_y == nullptr)
        return;
    const CPCADataPropertyValue* value = PCAValueOf(*m_property);
    if (value == nullptr)
        return;
    const std::int32_t v = value->GetData().GetVariableCount();
    // With 4 variables and 6 targets m is 4, and the last two targets get their defaults; with 3
    // targets m is 3 and the fourth value goes unused. A negative count is raised to 0 before the
    // cast, which would turn it into a huge number.
    const std::size_t m = std::min(static_cast<std::size_t>(std::max(v, 0)), m_targets.size());
    if (m == 0)
        return;
    // Sized by the variables and not by m, because Synthesize fills it through a bare pointer.
    std::vector<double> row(static_cast<std::size_t>(v), 0.0);
    const std::int32_t closest =
        value->GetMap().Synthesize(PositionOf(*m_x, m_x->GetValue()), PositionOf(*m_y, m_y->GetValue()), row.data());
    // No result for this point: the targets and the closest index keep their values.
    if (closest == -1)
        return;

    // Outside a drag this captures the targets for the one update; during a drag they are captured
    // already and just the count rises. No path may leave the loop without reaching EndGesture, or
    // the targets would stay captured.
    BeginGesture();
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        DataModel::ICaptureParam* target = m_targets[i];
        if (target == nullptr || (m_ignoreLocked && IsLocked(*target)))
            continue;
        if (i >= m) {
            target->SetValue(target->GetInfo().GetDefault());
            continue;
        }
        double p = row[i];
        if (SnapPosition(*target, p))
            target->SetValue(ValueAt(*target, p));
    }
    EndGesture();
    if (m_closest != nullptr)
        ActionAttributes::SetInOneEdit(*m_closest, static_cast<double>(closest));
}

} // namespace Vesk::AppEngine::ModelActions
