#include "framework/appengine/ui/CGUISkinAboutDialog.h"

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::AppEngine {

namespace {

constexpr int kPanelStyle = GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable | GUI::WindowStyle::kPanel;

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

// What "CloseWindow" runs: posts the window's destruction to the window's thread invoker, so that
// the window never goes away inside the action.
class CGUISkinAboutDialog::CPostedClose : public Core::ICommand {
public:
    CPostedClose(System::IThreadInvoker& invoker, std::weak_ptr<CGUISkinAboutDialog*> dialog)
        : m_invoker(invoker), m_dialog(std::move(dialog))
    {
    }
    void Execute() override { (void)m_invoker.Post(new CDestroy(m_dialog), true); }

private:
    class CDestroy : public Core::ICommand {
    public:
        explicit CDestroy(std::weak_ptr<CGUISkinAboutDialog*> dialog) : m_dialog(std::move(dialog)) {}
        // Nothing once the dialog is gone; its window's Destroy does nothing without a window.
        void Execute() override
        {
            if (const auto dialog = m_dialog.lock())
                static_cast<GUI::ISystemObjectDestroy*>(*dialog)->Destroy();
        }

    private:
        std::weak_ptr<CGUISkinAboutDialog*> m_dialog;
    };

    System::IThreadInvoker& m_invoker;
    std::weak_ptr<CGUISkinAboutDialog*> m_dialog;
};

CGUISkinAboutDialog::CGUISkinAboutDialog(const char* skinPath, double scale)
    : CToolkitDialog(kPanelStyle, false), m_skinPath(TextOrEmpty(skinPath)), m_scale(scale), m_productInfo("", "", "", "", "")
{
    m_skinWidget.GetSizeChangedEvent().AddListenerRef(m_sizeHandler);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog()
{
    // A close still posted finds the dialog gone, also while the window's closing runs it.
    m_self.reset();
    m_skinWidget.GetSizeChangedEvent().RemoveListenerRef(m_sizeHandler);
    Destroy();
    m_skinWidget.UnloadSkin();
}

void CGUISkinAboutDialog::SetProductInfo(const DataModel::Objects::IConstProductInfo& info)
{
    m_productInfo.CopyFrom(info);
}

void CGUISkinAboutDialog::SetDefine(const char* name, const char* value)
{
    m_skinWidget.GetUIFactory().GetElementsHandler().GetModelFactory().SetDefine(name, TextOrEmpty(value));
}

bool CGUISkinAboutDialog::CreateNative(GUI::Native::CNativeWindow* parent)
{
    return CreatePanel(parent);
}

bool CGUISkinAboutDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    SetCloseOnEscape(true);
    (void)CWidgetEventsTarget::OnCreate(event);
    SetTitle(("About " + std::string(TextOrEmpty(m_productInfo.GetName()))).c_str());
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr)
        return false;
    m_skinWidget.UnloadSkin();
    SetDefine("SOFTWARE_NAME", m_productInfo.GetName());
    SetDefine("SOFTWARE_VERSION", m_productInfo.GetVersion());
    SetDefine("SOFTWARE_COPYRIGHT", m_productInfo.GetCopyright());
    SetDefine("SOFTWARE_COMMENT", m_productInfo.GetDescription());
    RegisterCloseAction();
    if (!m_skinWidget.LoadSkinFile(m_skinPath.c_str(), nullptr, m_scale))
        return false;
    return m_skinWidget.Open(content);
}

void CGUISkinAboutDialog::RegisterCloseAction()
{
    auto* action = new DataModel::Objects::CAction(new CPostedClose(GetThreadInvoker(), m_self), true);
    action->GetInfoRecord().SetName(kCloseActionId);
    (void)m_skinWidget.GetSkinUI().GetModel().AddAction(kCloseActionId, action, nullptr, 1);
}

void CGUISkinAboutDialog::OnSkinSizeChanged()
{
    GUI::IWidget* content = GetContent();
    if (content == nullptr)
        return;
    const Core::C2DSize size = m_skinWidget.GetSize();
    content->SetSize(size);
    SetSize(size);
}

} // namespace Vesk::AppEngine
