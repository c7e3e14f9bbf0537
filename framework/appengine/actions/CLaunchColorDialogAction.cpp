/*
 * Runs a colour panel on three connected parameters. Connect looks up the parameters and the
 * optional capture actions, Execute turns the current values into a start colour and runs the
 * dialog, and the callback writes each reported colour back while the dialog is still running. The
 * callback object also holds the parameter pointers, so Execute and the live updates work on the
 * same three.
 */
#include "framework/appengine/actions/CLaunchColorDialogAction.h"

#include <algorithm>
#include <cmath>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/gui/dialogs/CColorDialog.h"

namespace Vesk::AppEngine::GUIActions {

void CLaunchColorDialogAction::CColorCallback::OnColorChanged(const Core::CColor& color)
{
    // With one component missing nothing is written, so a colour is not applied in part.
    if (!HasAll())
        return;
    m_r->SetValue(color.r / 255.0);
    m_g->SetValue(color.g / 255.0);
    m_b->SetValue(color.b / 255.0);
}

CLaunchColorDialogAction::CLaunchColorDialogAction(const Containers::IConstNamedAttributes& attributes)
    : m_colorId(ActionAttributes::ReadText(attributes, "color_id"))
{
}

std::uint8_t CLaunchColorDialogAction::ToByte(double value)
{
    // std::clamp passes NaN through, and converting that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<std::uint8_t>(std::clamp(value * 255.0, 0.0, 255.0) + 0.5);
}

// The two actions and the widget are optional and do not affect the result. ConnectId stands
// before "&& all" so that a failed component does not keep the next from being tried.
bool CLaunchColorDialogAction::Connect(IAppModelConnect& model)
{
    m_beginCapture = FindQuietly<DataModel::Objects::IConstAction>(model, "gui.BeginCapture");
    m_endCapture = FindQuietly<DataModel::Objects::IConstAction>(model, "gui.EndCapture");
    m_widget = FindQuietly<Runtime::IDynamicObject>(model, "veskUI.widget");
    if (m_colorId.empty())
        return false;
    bool all = ConnectId(model, m_colorId + ".r", "writable param", m_callback.m_r);
    all = ConnectId(model, m_colorId + ".g", "writable param", m_callback.m_g) && all;
    return ConnectId(model, m_colorId + ".b", "writable param", m_callback.m_b) && all;
}

void CLaunchColorDialogAction::Disconnect()
{
    // A fresh callback has null pointers, so a later Execute returns at its HasAll check.
    m_callback = CColorCallback();
    m_widget = nullptr;
    m_beginCapture = nullptr;
    m_endCapture = nullptr;
    m_running = false;
}

void CLaunchColorDialogAction::Execute()
{
    // Blocks a second dialog if the action is triggered again while Run has not returned.
    if (m_running || !m_callback.HasAll())
        return;
    m_running = true;
    const Core::CColor start(ToByte(m_callback.m_r->GetValue()), ToByte(m_callback.m_g->GetValue()),
                             ToByte(m_callback.m_b->GetValue()));
    if (m_beginCapture != nullptr)
        m_beginCapture->Execute();
    GUI::Dialogs::CColorDialog dialog;
    dialog.SetInitialColor(&start);
    DataModel::ICaptureParam* components[] = {m_callback.m_r, m_callback.m_g, m_callback.m_b};
    for (DataModel::ICaptureParam* component : components)
        component->BeginCapture();
    // The panel reports no cancellation here; a dialog that did would put the start colour back.
    if (!dialog.Run(nullptr, &m_callback))
        m_callback.OnColorChanged(start);
    // The captures end only after a possible return to the start colour, which therefore belongs
    // to the same gesture.
    for (DataModel::ICaptureParam* component : components)
        component->EndCapture();
    if (m_endCapture != nullptr)
        m_endCapture->Execute();
    m_running = false;
}

} // namespace Vesk::AppEngine::GUIActions
