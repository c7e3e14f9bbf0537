/*
 * Hosts a small table of controls in a window and ties them to values kept in a skin model.
 * Derived classes publish the values once, in their constructors, and these last as long as the
 * dialog, while the controls last only as long as the window. ShowOver creates the window on
 * demand, OnCreate has the derived class fill the table, and OnDestroy clears the controls, so the
 * dialog can be closed and opened again.
 */
#include "audio/plugin/settingsgui/CGUISetupDialogBase.h"

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr int kMargin = 10;
constexpr int kRowSpacing = 5;

Layout::CLayoutOptions LeftAligned()
{
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

} // namespace

// The toolkit base is constructed first, so its timer provider and thread invoker can be handed to
// the relay and the model.
CGUISetupDialogBase::CGUISetupDialogBase(Core::ICapture& skinCapture, Core::IEventProvider& settingChanged, int columnSpacing)
    : CToolkitDialog(GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable | GUI::WindowStyle::kPanel, false),
      m_skinCapture(skinCapture),
      m_relay(std::make_unique<DataModel::CEventProviderProxy>(settingChanged, GetTimerProvider(), &GetThreadInvoker())),
      m_model(std::make_unique<AppEngine::CSkinModel>(&GetTimerProvider(), &GetThreadInvoker(), nullptr, nullptr)),
      m_columnSpacing(columnSpacing)
{
}

CGUISetupDialogBase::~CGUISetupDialogBase()
{
    Destroy();
    // Does nothing if OnDestroy has already emptied the list.
    RemoveRelays();
    m_kit.Clear();
    // The model goes before the relay and the learner, because the values published in it were
    // built on both.
    m_model.reset();
    m_relay.reset();
    m_learner.reset();
}

bool CGUISetupDialogBase::ShowOver(GUI::IWidget* parent, const Core::C2DPoint* screenPoint)
{
    if (!IsCreated()) {
        // The window is created hidden and shown only once it has its place, so it does not appear
        // in one spot and jump to another.
        Show(false);
        if (parent != nullptr ? !CreateInWidget(parent) : !CreateNative(nullptr))
            return false;
    }
    // Also applies to a window that is already open, which is moved or centred again.
    if (screenPoint != nullptr)
        (void)SetPosition(*screenPoint);
    else
        CenterOnScreen();
    BringToFront();
    Show(true);
    return true;
}

// Gives the value up to the model; from then on it is looked up by name.
void CGUISetupDialogBase::Publish(const char* name, std::unique_ptr<DataModel::ICaptureParam> value)
{
    (void)m_model->AddParam(name, value.release(), nullptr, 1);
}

// Only looks the value up; unlike BindValue it attaches no listeners.
DataModel::ICaptureParam* CGUISetupDialogBase::FindValue(const char* name) const
{
    return AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_model->GetObjects(), name, false);
}

bool CGUISetupDialogBase::OnCreate(const GUI::IWindowCreateEvent& /*event*/)
{
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr)
        return false;
    SetTitle(MakeTitle().c_str());
    (void)m_host.CreateInWidget(content);
    // BuildTable creates its controls through the kit, so the kit needs its root and host first.
    m_kit.Attach(m_root, m_host, &GetTimerProvider());
    // The column is a local: layout is a single pass that leaves the placed controls behind.
    GUI::CWidgetLayoutCell column(&m_host, kMargin, kMargin, 0, Layout::kVertical);
    auto* table = new Layout::CTableLayoutCell(0, 0, 0, 0, m_columnSpacing, kRowSpacing);
    BuildTable(*table);
    (void)column.InsertChild(table, LeftAligned(), 1);
    column.SetAutoWidth(true);
    column.SetAutoHeight(true);
    column.UpdateSize();
    column.Arrange({0.0, 0.0}, {0, 0});
    // Read after Arrange, then passed outwards, so that the window fits its table. The controls
    // are shown once these sizes are final.
    const Core::C2DSize size = m_host.GetSize();
    m_root.SetSize(size);
    GetContentWidget().SetSize(size);
    SetSize(size);
    m_kit.ShowNativeControls();
    m_host.Show(true);
    return true;
}

void CGUISetupDialogBase::OnDestroy(const GUI::IEvent& event)
{
    // Closing the window ends learning; otherwise later MIDI messages would go on changing the
    // setting.
    if (m_learner)
        m_learner->SetEnabled(false);
    // The values outlive the window, so listeners left on them would be attached a second time
    // when it is opened again.
    RemoveRelays();
    m_kit.Clear();
    m_host.ClearLightWidgets();
    m_host.Destroy();
    CWidgetEventsTarget::OnDestroy(event);
}

DataModel::ICaptureParam* CGUISetupDialogBase::BindValue(const char* name)
{
    DataModel::ICaptureParam* value = AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_model->GetObjects(), name, true);
    if (value != nullptr)
        Relay(*value);
    return value;
}

void CGUISetupDialogBase::Relay(DataModel::ICaptureParam& value)
{
    // The start of a capture triggers two commands and its end one. RemoveRelays has to mirror
    // these lines exactly.
    value.GetBeginCaptureEventProvider().AddListenerRef(m_captureCommand);
    value.GetBeginCaptureEventProvider().AddListenerRef(m_changedCommand);
    value.GetEndCaptureEventProvider().AddListenerRef(m_releaseCommand);
    m_relayed.push_back(&value);
}

void CGUISetupDialogBase::RemoveRelays()
{
    // The pointers are not owned; they stay valid because the destructor calls this before it
    // drops the model.
    for (DataModel::ICaptureParam* value : m_relayed) {
        value->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureCommand);
        value->GetBeginCaptureEventProvider().RemoveListenerRef(m_changedCommand);
        value->GetEndCaptureEventProvider().RemoveListenerRef(m_releaseCommand);
    }
    m_relayed.clear();
}

// Opens one row for the headers and then a second, empty one, so the controls added next land
// beneath them.
void CGUISetupDialogBase::AddHeaderRow(Layout::CTableLayoutCell& table, const std::vector<SHeader>& headers)
{
    (void)table.AddRow({});
    for (const SHeader& header : headers)
        (void)table.InsertChild(m_kit.AddHeader(header.first, header.second, header.secondBold), LeftAligned(), 1);
    (void)table.AddRow({});
}

void CGUISetupDialogBase::AddEmptyCells(Layout::CTableLayoutCell& table, int count)
{
    // Each placeholder takes up one column, which keeps the controls after it under their own
    // headers.
    for (int i = 0; i < count; ++i)
        (void)table.InsertChild(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
}

// As in the other Add methods below, a name that finds no value adds no cell, and the controls
// after it move one column to the left.
void CGUISetupDialogBase::AddCheckBox(Layout::CTableLayoutCell& table, const char* name, bool buttonStyle, const char* title,
                                      int width)
{
    if (DataModel::ICaptureParam* value = BindValue(name))
        (void)table.InsertChild(CSettingsControlKit::CellOf(m_kit.AddCheckBox(*value, buttonStyle, title, width)), LeftAligned(),
                                1);
}

void CGUISetupDialogBase::AddDropDown(Layout::CTableLayoutCell& table, const char* name, int width)
{
    if (DataModel::ICaptureParam* value = BindValue(name))
        (void)table.InsertChild(CSettingsControlKit::CellOf(m_kit.AddDropDown(*value, width)), LeftAligned(), 1);
}

void CGUISetupDialogBase::AddTextBox(Layout::CTableLayoutCell& table, const char* name, int width)
{
    if (DataModel::ICaptureParam* value = BindValue(name))
        (void)table.InsertChild(CSettingsControlKit::CellOf(m_kit.AddTextBox(*value, width)), LeftAligned(), 1);
}

void CGUISetupDialogBase::AddValueField(Layout::CTableLayoutCell& table, const char* name, int minWidth)
{
    if (DataModel::ICaptureParam* value = BindValue(name))
        (void)table.InsertChild(CSettingsControlKit::CellOf(m_kit.AddValueField(*value, minWidth)), LeftAligned(), 1);
}

} // namespace Vesk::Audio::Plugin
