#pragma once
// A modal panel whose whole content is a skin: the about box of a product. The skin sees the
// product's name, version, copyright and description as the defines $SOFTWARE_NAME$,
// $SOFTWARE_VERSION$, $SOFTWARE_COPYRIGHT$ and $SOFTWARE_COMMENT$ (and whatever the host adds with
// SetDefine), and closes the window through the action "CloseWindow", which posts the window's
// destruction instead of destroying it inside the action. Escape closes it too. The window follows
// the size of the loaded skin. A skin that fails to load makes the creation fail: no window.
// Main thread.
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CProductInfo.h"
#include "framework/gui/dialogs/CToolkitDialog.h"

#include <memory>
#include <string>

namespace Vesk::AppEngine {

class CGUISkinAboutDialog : public GUI::Dialogs::CToolkitDialog {
public:
    // The name of the action through which the skin closes the window.
    static constexpr const char* kCloseActionId = "CloseWindow";

    // No native window yet; the skin is loaded with the zoom factor scale at each creation.
    CGUISkinAboutDialog(const char* skinPath, double scale);
    ~CGUISkinAboutDialog() override;
    CGUISkinAboutDialog(const CGUISkinAboutDialog&) = delete;
    CGUISkinAboutDialog& operator=(const CGUISkinAboutDialog&) = delete;

    // Copies every string of the description.
    void SetProductInfo(const DataModel::Objects::IConstProductInfo& info);
    // A define the skin reads as $name$, replacing an earlier value of that name. Call it before
    // the window is created.
    void SetDefine(const char* name, const char* value);

    // A titled, closable utility panel.
    bool CreateNative(GUI::Native::CNativeWindow* parent) override;
    // Fills the window with the skin; false (no window) without content or when the skin fails.
    bool OnCreate(const GUI::IWindowCreateEvent& event) override;

    [[nodiscard]] CGUISkinWidget& GetSkinWidget() { return m_skinWidget; }
    [[nodiscard]] const DataModel::Objects::CProductInfo& GetProductInfo() const { return m_productInfo; }

private:
    class CPostedClose;

    void OnSkinSizeChanged();
    void RegisterCloseAction();

    std::string m_skinPath;
    double m_scale;
    DataModel::Objects::CProductInfo m_productInfo;
    Core::TCommand<CGUISkinAboutDialog> m_sizeHandler{this, &CGUISkinAboutDialog::OnSkinSizeChanged};
    CGUISkinWidget m_skinWidget;
    // Expires with the dialog: a close posted before the dialog went away then does nothing.
    std::shared_ptr<CGUISkinAboutDialog*> m_self = std::make_shared<CGUISkinAboutDialog*>(this);
};

} // namespace Vesk::AppEngine
