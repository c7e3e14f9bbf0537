#pragma once
// "DisplayColorDialog": lets the user pick a colour kept as three skin parameters "<color_id>.r",
// ".g" and ".b" (each 0 to 1), updated live while the colour panel runs; the whole pick is one
// edit gesture of the three, framed by the skin's "gui.BeginCapture" and "gui.EndCapture" actions
// when it has them. Main thread.

#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/dialogs/IColorDialogCallback.h"

namespace Vesk::AppEngine::GUIActions {

class CLaunchColorDialogAction : public CBaseCustomAction {
public:
    // Sets the three component parameters from each colour the panel reports.
    class CColorCallback : public GUI::Dialogs::IColorDialogCallback {
    public:
        void OnColorChanged(const Core::CColor& color) override;
        [[nodiscard]] bool HasAll() const { return m_r != nullptr && m_g != nullptr && m_b != nullptr; }

        DataModel::ICaptureParam* m_r = nullptr;
        DataModel::ICaptureParam* m_g = nullptr;
        DataModel::ICaptureParam* m_b = nullptr;
    };

    explicit CLaunchColorDialogAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    // A component value as a byte: value × 255 clamped to 0..255, plus 0.5, truncated (NaN: 0).
    [[nodiscard]] static std::uint8_t ToByte(double value);

private:
    CColorCallback m_callback;
    std::string m_colorId;
    Runtime::IDynamicObject* m_widget = nullptr;
    DataModel::Objects::IConstAction* m_beginCapture = nullptr;
    DataModel::Objects::IConstAction* m_endCapture = nullptr;
    bool m_running = false;
};

class CLaunchColorDialogActionFactory : public TCustomActionFactory<CLaunchColorDialogActionFactory, CLaunchColorDialogAction> {};

} // namespace Vesk::AppEngine::GUIActions
