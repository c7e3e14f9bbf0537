/*
 * Execute turns the current parameter values into positions, lets the map stored in the property
 * project them to a point, and writes that point to x and y. Connect supplies the objects and must
 * succeed for all three of property, x and y before Execute does anything. The parameters have to
 * be listed in the order of the variables of the analysis, because values are matched to variables
 * by index alone.
 */
#include "framework/appengine/actions/CPCProjectAction.h"

#include <algorithm>

#include "framework/appengine/actions/PCAActionSupport.h"

namespace Vesk::AppEngine::ModelActions {

using ActionAttributes::ReadText;

namespace {

// Into [0, 1]; NaN passes through.
double Clamp(double value)
{
    // Both comparisons are false for NaN. A projection of 1.2 becomes 1 and one of -0.1 becomes 0,
    // so points beyond the map's edge stay on it.
    if (value > 1.0)
        return 1.0;
    return value < 0.0 ? 0.0 : value;
}

} // namespace

CPCProjectAction::CPCProjectAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(ReadText(attributes, "property_id")), m_paramIds(ReadText(attributes, "param_ids")),
      m_xId(ReadText(attributes, "x_param_id")), m_yId(ReadText(attributes, "y_param_id"))
{
}

bool CPCProjectAction::Connect(IAppModelConnect& model)
{
    Core::IMessageLog* log = GetMessageLog();
    // The three results are kept apart and combined at the end, so one failed lookup does not keep
    // the others from being tried.
    const bool property = ConnectAlways(model, m_propertyId, "property", log, m_property);
    const bool x = ConnectAlways(model, m_xId, "param", log, m_x);
    const bool y = ConnectAlways(model, m_yId, "param", log, m_y);
    m_params.clear();
    ConnectList(model, m_paramIds, "parameter", log, m_params);
    return property && x && y;
}

void CPCProjectAction::Disconnect()
{
    m_property = nullptr;
    m_x = nullptr;
    m_y = nullptr;
}

void CPCProjectAction::Execute()
{
    if (m_property == nullptr || m_x == nullptr || m_y == nullptr)
        return;
    const CPCADataPropertyValue* value = PCAValueOf(*m_property);
    if (value == nullptr)
        return;
    const std::int32_t v = value->GetData().GetVariableCount();
    // A map needs two variables at least, and the list must be as long as the row that Project
    // reads through a bare pointer. Unresolved entries count towards that length.
    if (v < 2 || static_cast<std::size_t>(v) != m_params.size())
        return;
    std::vector<double> values(m_params.size(), 0.0);
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        // An unresolved parameter counts as position 0.
        if (m_params[i] != nullptr)
            values[i] = PositionOf(*m_params[i], m_params[i]->GetValue());
    }
    double x = 0.0;
    double y = 0.0;
    value->GetMap().Project(values.data(), x, y);
    x = Clamp(x);
    y = Clamp(y);
    // Both captures open before either value changes and close after both have, so the two changes
    // overlap as one gesture.
    m_x->BeginCapture();
    m_y->BeginCapture();
    m_x->SetValue(ValueAt(*m_x, x));
    m_y->SetValue(ValueAt(*m_y, y));
    m_x->EndCapture();
    m_y->EndCapture();
}

} // namespace Vesk::AppEngine::ModelActions
