/*
 * Builds the records that tell a control how its value is named, bounded and shown, and wraps an
 * enabled state as a parameter. SwitchInfo, WholeNumberInfo and ListInfo fill a record from their
 * arguments, while RangeEndInfo alters a copy of an existing one. ListInfo ties a value to an
 * item's place, so the order of the item strings is part of their meaning.
 */
#include "audio/plugin/settingsgui/SettingsValueKinds.h"

#include <cstdlib>

#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::Plugin::SettingsValues {

using namespace DataModel::Objects;

namespace {

// The enabled state read and written through members of a class of its own: a member pointer
// cannot reach the virtual base that declares IsEnabled.
class CEnableAccess {
public:
    explicit CEnableAccess(Core::IEnable& enable) : m_enable(enable) {}
    bool IsOn() const { return m_enable.IsEnabled(); }
    void SetOn(bool on) { m_enable.SetEnabled(on); }

private:
    // Only a reference is kept, so the enabled object must outlive the field.
    Core::IEnable& m_enable;
};

// Built before the wrapper, which points at it.
struct CEnableAccessHolder {
    explicit CEnableAccessHolder(Core::IEnable& enable) : m_access(enable) {}
    CEnableAccess m_access;
};

// The holder must stay the first base: bases are built in the order listed, and the wrapper's
// constructor is given the address of m_access. Destruction runs the other way, so the wrapper
// goes first.
class CEnableField : private CEnableAccessHolder, public TField<CEnableAccess, bool> {
public:
    explicit CEnableField(Core::IEnable& enable)
        : CEnableAccessHolder(enable), TField<CEnableAccess, bool>(&m_access, &CEnableAccess::IsOn, &CEnableAccess::SetOn,
                                                                   enable.GetEnableEventProvider(), nullptr)
    {
    }
};

} // namespace

std::unique_ptr<DataModel::ICaptureParam> MakeEnableField(Core::IEnable& enable, const char* name)
{
    auto wrapper = std::make_unique<CEnableField>(enable);
    wrapper->GetInfoRecord().CopyFrom(SwitchInfo(name));
    return wrapper;
}

const CConstParam& CEmptyParamList::GetAt(int /*index*/) const
{
    // There is no element to return a reference to, so abort ends the call whether or not the
    // assert stops the program.
    VESK_ASSERT(false);
    std::abort();
}

const IMIDICCSetting& CEmptySettingList::GetAt(int /*index*/) const
{
    VESK_ASSERT(false);
    std::abort();
}

IMIDICCSetting& CEmptySettingList::GetAt(int /*index*/)
{
    VESK_ASSERT(false);
    std::abort();
}

CParamInfo SwitchInfo(const char* name)
{
    return CParamInfo(kParamBoolean, name, nullptr, nullptr, nullptr, 0.0, 1.0, 0.0);
}

CParamInfo WholeNumberInfo(const char* name, double min, double max, double defaultValue)
{
    return CParamInfo(kParamInteger, name, nullptr, nullptr, new CParamValueToText("%.0f", false, "{value}"), min, max,
                      defaultValue);
}

CParamInfo ListInfo(const char* name, const char* items, double defaultValue)
{
    // Items number one more than their separators: "Slow;Linear;Fast" has two, so count is 3 and
    // the values run from 0 to 2. An empty string counts as one item; items must not be null.
    int count = 1;
    for (const char* p = items; *p != '\0'; ++p)
        count += *p == ';' ? 1 : 0;
    return CParamInfo(kParamInteger, name, nullptr, nullptr, new CEnumToText(items, 0, false), 0.0, count - 1.0, defaultValue);
}

const char* ControlTypeItems()
{
    return CMIDICCSetting::GetTypeDisplayNames();
}

const char* CurveItems(bool output)
{
    // Both lists have 13 items with "Linear" at 6, and value v in one names the same curve as 12 -
    // v in the other: "Fast 5" is 0 for an input and 12 for an output.
    return output ? "Slow 5;Slow 4;Slow 3;Slow 2;Slow 1;Slow;Linear;Fast;Fast 1;Fast 2;Fast 3;Fast 4;Fast 5"
                  : "Fast 5;Fast 4;Fast 3;Fast 2;Fast 1;Fast;Linear;Slow;Slow 1;Slow 2;Slow 3;Slow 4;Slow 5";
}

CParamInfo RangeEndInfo(const IConstParamInfo& parameter, const char* prefix, bool min)
{
    // The range and the rest of the record carry over. Prefix "Min " on "Cutoff" with a range of
    // 20 to 20000 and min true gives "Min Cutoff" with default 20. A null name counts as empty;
    // prefix must not be null.
    CParamInfo info(parameter);
    const char* name = parameter.GetName();
    info.SetName((std::string(prefix) + (name != nullptr ? name : "")).c_str());
    info.SetDefault(min ? parameter.GetMin() : parameter.GetMax());
    return info;
}

std::string DisplayName(const IConstParamInfo& parameter)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = parameter.GetFactory();
    // The cast relies on the type id passed in the same call. The created object is owned here, so
    // its text is copied into the returned string before it goes.
    std::unique_ptr<DataModel::IConstCaptureString> displayName(
        metadata != nullptr ? static_cast<DataModel::IConstCaptureString*>(metadata->CreateNamedObject(
                                  "display_name", Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(), nullptr))
                            : nullptr);
    if (displayName == nullptr) {
        const char* name = parameter.GetName();
        return name != nullptr ? name : "";
    }
    // A display name that exists but has no text gives an empty string, not the parameter's name.
    const char* text = displayName->GetValue();
    return text != nullptr ? text : "";
}

} // namespace Vesk::Audio::Plugin::SettingsValues
