/*
 * Moves the device's settings into a skin's model and back. OnCreate registers the close action,
 * loads and opens the skin, then fills it through ReadDevice. From there the skin's own scripts
 * keep the "dirty" param, and OnDestroy looks at it to decide whether WriteDevice runs and the
 * change event fires. The numeric settings pass both ways through one table, kNumbers, while the
 * two texts are handled by name. Closing from the skin goes through a posted command, so the
 * script has returned before the window is destroyed.
 */
#include "product/mixer/net/CNetworkAudioDevicePrefsDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/windows/WindowStyle.h"
#include "product/mixer/net/CNetworkAudioDevice.h"

namespace Vesk::Audio::IO {

namespace {

constexpr int kWindowStyle = GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable;

// To the nearest whole number, halves away from zero, within the range of int32_t.
int32_t Rounded(double value)
{
    // clamp lets NaN through and lround has no defined result for it, so it is caught first.
    // Clamping comes before rounding so that the cast cannot overflow: 2.5 gives 3, -2.5 gives -3,
    // and 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::lround(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX))));
}

// The device settings the skin's params show, both ways.
struct SNumberMapping {
    // Must equal the param's id in the skin; a param the skin lacks is passed over in both
    // directions.
    const char* id;
    // Plain function pointers suffice because the lambdas in the table capture nothing.
    double (*read)(const CNetworkAudioDevice&);
    void (*write)(CNetworkAudioDevice&, int32_t);
};

// For a drop-down the number is the position in the skin's enum_values, so reordering those
// changes what is stored. Scope 0 is "Local Host", hence the inverted test: a param of 1 calls
// SetLocalServer(false). Writing goes through the device's setters, so a value they refuse leaves
// the old setting.
const SNumberMapping kNumbers[] = {
    {"rcv_scope", [](const CNetworkAudioDevice& d) { return d.IsLocalServer() ? 0.0 : 1.0; },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetLocalServer(v == 0); }},
    {"rcv_port", [](const CNetworkAudioDevice& d) { return static_cast<double>(d.GetServerPort()); },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetServerPort(v); }},
    {"rcv_resampling_quality", [](const CNetworkAudioDevice& d) { return static_cast<double>(d.GetServerResamplingQuality()); },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetServerResamplingQuality(v); }},
    {"rcv_upnp_enabled", [](const CNetworkAudioDevice& d) { return d.IsServerUPnPEnabled() ? 1.0 : 0.0; },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetServerUPnPEnabled(v != 0); }},
    {"send_enabled", [](const CNetworkAudioDevice& d) { return d.IsClientEnabled() ? 1.0 : 0.0; },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetClientEnabled(v != 0); }},
    {"send_scope", [](const CNetworkAudioDevice& d) { return d.IsLocalClient() ? 0.0 : 1.0; },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetLocalClient(v == 0); }},
    {"send_port", [](const CNetworkAudioDevice& d) { return static_cast<double>(d.GetClientPort()); },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetClientPort(v); }},
    {"send_compression", [](const CNetworkAudioDevice& d) { return static_cast<double>(d.GetClientAudioCompression()); },
     [](CNetworkAudioDevice& d, int32_t v) { d.SetClientAudioCompression(v); }},
};

} // namespace

// What "CloseWindow" runs: posts the window's destruction to the window's thread invoker, so that
// the window never goes away inside the script that called it.
class CNetworkAudioDevicePrefsDialog::CPostedClose : public Core::ICommand {
public:
    CPostedClose(System::IThreadInvoker& invoker, std::weak_ptr<CNetworkAudioDevicePrefsDialog*> dialog)
        : m_invoker(invoker), m_dialog(std::move(dialog))
    {
    }
    // A new command is made for each run, because the action may run more than once while the
    // window is open.
    void Execute() override { (void)m_invoker.Post(new CDestroy(m_dialog), true); }

private:
    class CDestroy : public Core::ICommand {
    public:
        explicit CDestroy(std::weak_ptr<CNetworkAudioDevicePrefsDialog*> dialog) : m_dialog(std::move(dialog)) {}
        void Execute() override
        {
            // Locking keeps alive only the small cell holding the pointer, not the dialog. That is
            // enough on the one thread these run on: the dialog's destructor drops the cell first,
            // so a lock that succeeds means the dialog still exists. The cast selects which base's
            // Destroy is called.
            if (const auto dialog = m_dialog.lock())
                static_cast<GUI::ISystemObjectDestroy*>(*dialog)->Destroy();
        }

    private:
        std::weak_ptr<CNetworkAudioDevicePrefsDialog*> m_dialog;
    };

    System::IThreadInvoker& m_invoker;
    std::weak_ptr<CNetworkAudioDevicePrefsDialog*> m_dialog;
};

CNetworkAudioDevicePrefsDialog::CNetworkAudioDevicePrefsDialog(CNetworkAudioDevice& device, const char* skinText)
    : CToolkitDialog(kWindowStyle, false), m_device(device), m_skinText(skinText != nullptr ? skinText : ""),
      m_productInfo("", "", "", "", "")
{
    m_skinWidget.SetShowMessages(false);
    m_skinWidget.GetSizeChangedEvent().AddListenerRef(m_sizeHandler);
}

CNetworkAudioDevicePrefsDialog::~CNetworkAudioDevicePrefsDialog()
{
    // The order matters. Dropping m_self first disarms closes still waiting in the queue, and the
    // size listener goes before the members it uses. Destroy is called here, while this class's
    // OnDestroy can still be reached, and before UnloadSkin, because Param returns null without a
    // loaded skin and the edits would be lost.
    m_self.reset();
    m_skinWidget.GetSizeChangedEvent().RemoveListenerRef(m_sizeHandler);
    Destroy();
    m_skinWidget.UnloadSkin();
}

bool CNetworkAudioDevicePrefsDialog::CreateNative(GUI::Native::CNativeWindow* parent)
{
    return CreateWithFlags(parent, kWindowStyle);
}

bool CNetworkAudioDevicePrefsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    (void)CWidgetEventsTarget::OnCreate(event);
    // Taken before the first SetTitle, which would make the title look as if the caller had chosen
    // it. A title set beforehand survives both changes below.
    const bool untitled = GetTitle()[0] == '\0';
    if (untitled)
        SetTitle((std::string("Network Device Settings") + m_productInfo.GetName()).c_str());
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr)
        return true;
    // The close action has to be in the model before the skin text is loaded, since the skin's
    // "Cancel" and "Apply" actions list "CloseWindow" among the objects they require.
    m_skinWidget.UnloadSkin();
    RegisterCloseAction();
    // A skin that fails to load leaves the window empty, and its closing writes nothing.
    if (!m_skinWidget.LoadSkinString(m_skinText.c_str(), nullptr, 1.0))
        return true;
    if (untitled)
        SetTitle(m_skinWidget.GetName());
    // Opening starts the skin (its model takes its defaults): the device's values come after.
    (void)m_skinWidget.Open(content);
    ReadDevice();
    // Called directly as well as by the size event, so the window fits the skin from the start
    // even if no further change is announced.
    OnSkinSizeChanged();
    return true;
}

void CNetworkAudioDevicePrefsDialog::RegisterCloseAction()
{
    // The command gets m_self as a weak pointer, so the action does not prolong the cell's life.
    auto* action = new DataModel::Objects::CAction(new CPostedClose(GetThreadInvoker(), m_self), true);
    action->GetInfoRecord().SetName(kCloseActionId);
    (void)m_skinWidget.GetSkinUI().GetModel().AddAction(kCloseActionId, action, nullptr, 1);
}

// Returns null while no skin is loaded or when the lookup finds nothing; callers then skip that
// value.
DataModel::ICaptureParam* CNetworkAudioDevicePrefsDialog::Param(const char* id) const
{
    if (!m_skinWidget.IsLoaded())
        return nullptr;
    return AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_skinWidget.GetSkinUI().GetModel().GetObjects(), id, false);
}

DataModel::ICaptureString* CNetworkAudioDevicePrefsDialog::String(const char* id) const
{
    if (!m_skinWidget.IsLoaded())
        return nullptr;
    return AppEngine::GetTypedObject<DataModel::ICaptureString>(m_skinWidget.GetSkinUI().GetModel().GetObjects(), id, false);
}

void CNetworkAudioDevicePrefsDialog::ReadDevice()
{
    if (DataModel::ICaptureString* nickname = String("nickname"))
        nickname->SetValue(m_device.GetDisplayName().c_str());
    if (DataModel::ICaptureString* host = String("send_hostname"))
        host->SetValue(m_device.GetClientHostName().c_str());
    for (const SNumberMapping& mapping : kNumbers)
        if (DataModel::ICaptureParam* param = Param(mapping.id))
            param->SetValue(mapping.read(m_device));
    // This device offers neither a buffer size nor drift compensation.
    for (const char* offered : {"has_buffer_size", "has_drift_comp"})
        if (DataModel::ICaptureParam* param = Param(offered))
            param->SetValue(0.0);
    // Must come last: the values set above trigger the skin's "dirtify" action, and without this
    // reset an untouched window would write back and notify on closing.
    if (DataModel::ICaptureParam* dirty = Param("dirty"))
        dirty->SetValue(0.0);
}

void CNetworkAudioDevicePrefsDialog::WriteDevice()
{
    // A missing string or a null value keeps the device's text, whereas an empty one is stored.
    if (const DataModel::ICaptureString* nickname = String("nickname"); nickname != nullptr && nickname->GetValue() != nullptr)
        m_device.SetDisplayName(nickname->GetValue());
    if (const DataModel::ICaptureString* host = String("send_hostname"); host != nullptr && host->GetValue() != nullptr)
        m_device.SetClientHostName(host->GetValue());
    for (const SNumberMapping& mapping : kNumbers)
        if (const DataModel::ICaptureParam* param = Param(mapping.id))
            mapping.write(m_device, Rounded(param->GetValue()));
}

void CNetworkAudioDevicePrefsDialog::OnDestroy(const GUI::IEvent& event)
{
    CWidgetEventsTarget::OnDestroy(event);
    const DataModel::ICaptureParam* dirty = Param("dirty");
    // A skin that did not load has no "dirty" param, so it ends here like an unedited one.
    if (dirty == nullptr || dirty->GetValue() == 0.0)
        return;
    // All values are written before the single notification, so listeners see the complete new
    // set.
    WriteDevice();
    m_device.NotifySettingsChanged();
}

void CNetworkAudioDevicePrefsDialog::OnSkinSizeChanged()
{
    GUI::IWidget* content = GetContent();
    // The size event can arrive before there is content or a skin to measure.
    if (content == nullptr || !m_skinWidget.IsLoaded())
        return;
    const Core::C2DSize size = m_skinWidget.GetSize();
    content->SetSize(size);
    SetSize(size);
}

} // namespace Vesk::Audio::IO
