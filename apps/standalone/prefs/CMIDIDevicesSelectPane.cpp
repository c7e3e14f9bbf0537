/*
 * Builds a scrollable pane that shows the MIDI mode and device flags of one direction and writes
 * each change straight to the engine, which holds the settings. Creating the view runs OnCreate,
 * which builds two parallel trees: widgets under m_content, and layout cells under m_contentCell
 * that place them. User actions come back through listeners to OnModeChanged and OnDeviceToggled,
 * and the device index ties a check box, its command and the engine's flag together.
 * ClearDeviceRows undoes the build; it runs before a rebuild, when the view goes, and in the
 * destructor.
 */
#include "apps/standalone/prefs/CMIDIDevicesSelectPane.h"

#include "framework/core/core/Align.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CTextLightWidget.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using Layout::CGroupLayoutCell;

namespace {

constexpr int kModeListWidth = 100;
constexpr int kRowHeight = 20;
// The position in this array is used as the engine's mode number, by SelectItem(GetMode()) and by
// SetMode(position), so the order must follow the engine's constants from kMIDINone to kMIDIList.
const char* const kModes[] = {"None", "All", "Selection..."};

Layout::CLayoutOptions LeftAligned()
{
    Layout::CLayoutOptions options;
    options.SetHAlign(Core::Align::kLeft);
    return options;
}

} // namespace

// The click of one device's check box: calls the pane with the device index.
class CMIDIDevicesSelectPane::CToggleCommand : public Core::ICommand {
public:
    CToggleCommand(CMIDIDevicesSelectPane& pane, int device) : m_pane(pane), m_device(device) {}
    void Execute() override { m_pane.OnDeviceToggled(m_device); }

private:
    // A plain reference is enough because the pane owns its commands in m_toggleCommands and drops
    // them before it goes.
    CMIDIDevicesSelectPane& m_pane;
    int m_device;
};

// m_contentRoot is declared before m_content in the class, so it is set by the time the adapter
// receives it; swapping the two members would hand over an uninitialised pointer.
CMIDIDevicesSelectPane::CMIDIDevicesSelectPane(CAudioMIDIEngine& engine, bool outputs)
    : CWidgetEventsTarget(m_baseTarget), m_engine(engine), m_outputs(outputs),
      m_contentRoot(new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::C2DEmptyGraphics(true, false), 1)),
      m_content(m_contentRoot, 1)
{
}

CMIDIDevicesSelectPane::~CMIDIDevicesSelectPane()
{
    // The scroll pane lets go of m_content first, since that widget is a member and dies with this
    // object. Destroy is called here, while the members that OnDestroy touches still exist.
    SetContent(nullptr, false);
    ClearDeviceRows();
    Destroy();
}

bool CMIDIDevicesSelectPane::CreateInWidget(GUI::IWidget* parent)
{
    if (!CScrollablePane::CreateInWidget(parent))
        return false;
    SetHasVerticalScroller(true);
    return true;
}

bool CMIDIDevicesSelectPane::OnCreate(const GUI::IWindowCreateEvent& event)
{
    (void)CWidgetEventsTarget::OnCreate(event);
    CreateContent();
    return true;
}

void CMIDIDevicesSelectPane::OnDestroy(const GUI::IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    ClearDeviceRows();
}

void CMIDIDevicesSelectPane::OnSize(const GUI::ISizeEvent& event)
{
    CWidgetEventsTarget::OnSize(event);
    // A resize can arrive while no content is built, and m_column is null then. Otherwise the
    // column follows the pane: a height of 300 gives it a minimum of 299.
    if (m_column == nullptr)
        return;
    m_column->SetMinSize({0, GetSize().height - 1});
    LayOut();
}

int CMIDIDevicesSelectPane::GetMode() const
{
    return m_outputs ? m_engine.GetMIDIOutputsMode() : m_engine.GetMIDIInputsMode();
}

void CMIDIDevicesSelectPane::SetMode(int mode)
{
    if (m_outputs)
        m_engine.SetMIDIOutputsMode(mode);
    else
        m_engine.SetMIDIInputsMode(mode);
}

bool CMIDIDevicesSelectPane::IsActive(int device) const
{
    return m_outputs ? m_engine.IsMIDIOutputDeviceActive(device) : m_engine.IsMIDIInputDeviceActive(device);
}

void CMIDIDevicesSelectPane::SetActive(int device, bool active)
{
    if (m_outputs)
        m_engine.SetMIDIOutputDeviceActive(device, active);
    else
        m_engine.SetMIDIInputDeviceActive(device, active);
}

GUI::CWidgetLayoutCell* CMIDIDevicesSelectPane::NewWidgetCell(GUI::IWidget& widget)
{
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
}

// A label goes into both trees: under m_contentRoot as a widget, and into a cell of the row that
// gives it its position.
void CMIDIDevicesSelectPane::AddText(CGroupLayoutCell& row, const char* text)
{
    auto* label = new GUI::LightWidgets::CTextLightWidget(true, true);
    label->GetTextValue().SetValue(text);
    m_contentRoot->AddChild(label, 1, nullptr);
    (void)row.InsertChild(new GUI::CLightWidgetLayoutCell(label, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
}

void CMIDIDevicesSelectPane::CreateContent()
{
    ClearDeviceRows();
    (void)m_content.CreateInWidget(this);
    SetContent(&m_content, false);

    m_contentCell = std::make_unique<CGroupLayoutCell>(0, 0, 0, 0, 0, Layout::kStack);
    m_column = new CGroupLayoutCell(0, 0, 10, 5, 4, Layout::kVertical);
    m_column->SetMinSize({0, GetSize().height - 1});
    Layout::CLayoutOptions topLeft = LeftAligned();
    topLeft.SetVAlign(Core::Align::kTop);
    (void)m_contentCell->InsertChild(m_column, topLeft, 1);

    auto* title = new CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    (void)m_column->InsertChild(title, Layout::CLayoutOptions(), 1);
    AddText(*title, m_outputs ? "Active MIDI output devices:" : "Active MIDI input devices:");
    (void)m_modeList.CreateInWidget(&m_content);
    m_modeList.SetSize({kModeListWidth, kRowHeight + 2});
    // The list object outlives its view, so entries of an earlier opening are dropped before the
    // modes are added.
    m_modeList.RemoveAllItems();
    for (const char* mode : kModes)
        (void)m_modeList.AddItem(mode);
    m_modeList.SelectItem(GetMode());
    // Listening starts after SelectItem, so showing the current mode does not run OnModeChanged
    // and write it back to the engine.
    m_modeList.GetSelectionChangedEvent().AddListenerRef(m_modeCommand);
    (void)title->InsertChild(NewWidgetCell(m_modeList), Layout::CLayoutOptions(), 1);

    m_devicesGroup = new CGroupLayoutCell(0, 0, 0, 0, 4, Layout::kVertical);
    (void)m_column->InsertChild(m_devicesGroup, LeftAligned(), 1);
    // Rows are built even when the group is hidden, so a later change of mode only has to show it.
    m_devicesGroup->Show(m_modeList.GetSelectedIndex() == CAudioMIDIEngine::kMIDIList);
    auto& devices = m_outputs ? m_engine.GetMIDISystem().GetOutputDevices() : m_engine.GetMIDISystem().GetInputDevices();
    for (int i = 0; i < devices.GetCount(); ++i)
        AddDeviceRow(i, devices.GetAt(i).GetName());
    LayOut();
}

void CMIDIDevicesSelectPane::AddDeviceRow(int device, const char* name)
{
    auto* row = new CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    (void)m_devicesGroup->InsertChild(row, LeftAligned(), 1);
    // Box and command are appended as a pair at the device's index, which ClearDeviceRows and
    // OnDeviceToggled rely on. Each sits behind a unique_ptr, so its address stays the same when
    // the vectors grow and the references given to cells and events remain valid.
    m_checkBoxes.push_back(std::make_unique<CGUISysParamCheckBox>());
    CGUISysParamCheckBox& box = *m_checkBoxes.back();
    box.SetSize({kRowHeight, kRowHeight});
    (void)box.CreateInWidget(&m_content);
    box.SetChecked(IsActive(device));
    m_toggleCommands.push_back(std::make_unique<CToggleCommand>(*this, device));
    box.GetClickEvent().AddListenerRef(*m_toggleCommands.back());
    (void)row->InsertChild(NewWidgetCell(box), Layout::CLayoutOptions(), 1);
    AddText(*row, name != nullptr ? name : "");
}

void CMIDIDevicesSelectPane::LayOut()
{
    if (m_contentCell == nullptr)
        return;
    // Shown and hidden rows lay the content out again from then on.
    if (!m_contentCell->IsAutoLayout())
        m_contentCell->SetAutoLayout(true, false);
    // The layout is requested before the size is read; that size then becomes both the widget's
    // and the one GetContentSize reports.
    m_contentCell->RequestLayout();
    m_contentSize = m_contentCell->GetSize();
    m_content.SetSize(m_contentSize);
}

bool CMIDIDevicesSelectPane::AreDevicesShown() const
{
    return m_devicesGroup != nullptr && m_devicesGroup->IsShownInTree();
}

void CMIDIDevicesSelectPane::OnModeChanged()
{
    const int position = m_modeList.GetSelectedIndex();
    if (m_devicesGroup != nullptr)
        m_devicesGroup->Show(position == CAudioMIDIEngine::kMIDIList);
    // A position outside the modes, such as a negative one, hides the group but leaves the
    // engine's mode as it was.
    if (position >= CAudioMIDIEngine::kMIDINone && position <= CAudioMIDIEngine::kMIDIList)
        SetMode(position);
    // The boxes are read again because the engine's answer for a device may differ under the new
    // mode.
    for (size_t i = 0; i < m_checkBoxes.size(); ++i)
        m_checkBoxes[i]->SetChecked(IsActive(static_cast<int>(i)));
    LayOut();
}

void CMIDIDevicesSelectPane::OnDeviceToggled(int device)
{
    // The engine gets the state the box now shows rather than a flipped flag, so the two agree
    // even if they differed before.
    SetActive(device, m_checkBoxes[static_cast<size_t>(device)]->IsChecked());
}

void CMIDIDevicesSelectPane::ClearDeviceRows()
{
    // Cells go first because they point at widgets destroyed below; the two raw pointers into
    // their tree are cleared with them.
    m_contentCell.reset();
    m_devicesGroup = nullptr;
    m_column = nullptr;
    // Listeners are removed while box and command both still exist; freeing the commands first
    // would leave the click events referring to dead objects.
    for (size_t i = 0; i < m_checkBoxes.size(); ++i)
        m_checkBoxes[i]->GetClickEvent().RemoveListenerRef(*m_toggleCommands[i]);
    m_checkBoxes.clear();
    m_toggleCommands.clear();
    m_modeList.GetSelectionChangedEvent().RemoveListenerRef(m_modeCommand);
    m_modeList.Destroy();
    m_contentRoot->RemoveAllChildren();
    m_contentSize = {0, 0};
}

} // namespace VeskExt::StandAlonePlugin
