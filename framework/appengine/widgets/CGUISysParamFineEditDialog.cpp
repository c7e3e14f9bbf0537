/*
 * Keeps a parameter edit box in step with the control that opened the dialog. PrepareEditBox
 * connects the box and supplies the title, FollowOpener reconnects it when the opener reports a
 * parameter change, and DisconnectEditBox releases it.
 */
#include "framework/appengine/widgets/CGUISysParamFineEditDialog.h"
#include <memory>

namespace Vesk::DataModel::GUIWidgets {

namespace {

std::string TitleOf(const Objects::IConstParamInfo& info)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    // The unique_ptr owns the metadata object. A missing factory, object or value falls through to
    // the parameter's name.
    std::unique_ptr<IConstCaptureString> displayName(
        metadata ? static_cast<IConstCaptureString*>(
                       metadata->CreateNamedObject("display_name", Runtime::TTypeInfo<IConstCaptureString>::Id(), nullptr))
                 : nullptr);
    if (displayName && displayName->GetValue())
        return displayName->GetValue();
    return info.GetName() ? info.GetName() : "";
}

} // namespace

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& opener)
    : CFineEditDialogBase(m_box, opener), m_opener(opener)
{
    m_box.SetSize({kEditWidth, m_box.GetSize().height});
    m_opener.GetParamInfoChangedEvent().AddListenerRef(m_follow);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog()
{
    // Runs while m_box and this class's overrides still exist; a base destructor could no longer
    // reach DisconnectEditBox here.
    Destroy();
    m_opener.GetParamInfoChangedEvent().RemoveListenerRef(m_follow);
}

std::string CGUISysParamFineEditDialog::PrepareEditBox()
{
    ICaptureParam* parameter = m_opener.GetParam();
    if (parameter == nullptr)
        return "";
    m_box.GetTextControl().Connect(parameter);
    return TitleOf(parameter->GetInfo());
}

void CGUISysParamFineEditDialog::DisconnectEditBox()
{
    m_box.GetTextControl().Disconnect();
}

void CGUISysParamFineEditDialog::FollowOpener()
{
    if (!IsCreated())
        return;
    ICaptureParam* parameter = m_opener.GetParam();
    // An unchanged parameter is not reconnected; a null one is passed on when the box still holds
    // a parameter.
    if (parameter != m_box.GetTextControl().GetWritableParam())
        m_box.GetTextControl().Connect(parameter);
}

} // namespace Vesk::DataModel::GUIWidgets
