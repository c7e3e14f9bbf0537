#pragma once
// The value wrappers through which the MIDI set-up windows and the settings pages bind their
// controls: one field of a MIDI control setting or trigger, an observable switch or number of the
// opener, a learner's or a widget's enabled state, each seen as a parameter with a record of its
// own. None holds a value; each follows the event provider it is given. Also the lists these
// windows show (message types, response curves) and the parameter records built from them.
// Main thread.
#include <memory>
#include <string>

#include "audio/plugin/midicontrol/IMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Audio::Plugin::SettingsValues {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

template <class Object, class T>
using TField =
    DataModel::TCaptureValueWrapper<Object, IConstParamInfo, CParamInfo, T, T, DataModel::DefaultGetValueConverter<T, double, T>>;

// The observable values an opener hands in.
using CBoolValue = Core::TValue<bool, Core::CEventProvider, Core::DefaultEqualFunctor<bool>>;
using CDoubleValue = Core::TValue<double, Core::CEventProvider, Core::DefaultEqualFunctor<double>>;
// The plug-in's parameters as the settings windows read them.
using CConstParam = DataModel::TIConstCaptureObject<double, IConstParamInfo>;
using CConstParamList = Containers::IConstVector<CConstParam>;
using CSettingList = Containers::IVector<IMIDICCSetting>;

// A list of writable parameters (the core's input parameters) read as the windows read
// parameters. The list must outlive the view.
template <class I>
class TConstParamListView : public CConstParamList {
public:
    explicit TConstParamListView(const Containers::IConstVector<I>& list) : m_list(list) {}
    int GetCount() const override { return m_list.GetCount(); }
    const CConstParam& GetAt(int index) const override { return m_list.GetAt(index); }

private:
    const Containers::IConstVector<I>& m_list;
};

// No parameters, no settings: what a missing list stands for.
class CEmptyParamList : public CConstParamList {
public:
    int GetCount() const override { return 0; }
    // Never called: there is no index to ask for.
    const CConstParam& GetAt(int index) const override;
};
class CEmptySettingList : public CSettingList {
public:
    int GetCount() const override { return 0; }
    const IMIDICCSetting& GetAt(int index) const override;
    IMIDICCSetting& GetAt(int index) override;
};

// A getter/setter pair of object as a parameter with the given record, following provider.
template <class T, class Object>
std::unique_ptr<DataModel::ICaptureParam> MakeField(Object& object, T (Object::*getter)() const, void (Object::*setter)(T),
                                                    Core::IEventProvider* provider, const CParamInfo& info)
{
    auto wrapper = std::make_unique<TField<Object, T>>(&object, getter, setter, provider, nullptr);
    wrapper->GetInfoRecord().CopyFrom(info);
    return wrapper;
}

// An enabled state (a learner's, a widget's) as a 0 or 1 parameter.
std::unique_ptr<DataModel::ICaptureParam> MakeEnableField(Core::IEnable& enable, const char* name);

// Records: a 0 or 1 switch; a whole number shown with "%.0f" through "{value}"; a list whose
// items (separated by ';') are the values from 0.
CParamInfo SwitchInfo(const char* name);
CParamInfo WholeNumberInfo(const char* name, double min, double max, double defaultValue);
CParamInfo ListInfo(const char* name, const char* items, double defaultValue);

// The nine control message kinds in value order, joined by ';'.
const char* ControlTypeItems();
// The response curves in value order as an input parameter reads them ("Fast 5" ... "Slow 5")
// or, reversed, as an output parameter does ("Slow 5" ... "Fast 5").
const char* CurveItems(bool output);

// A copy of the parameter's record named prefix + its name, its default its minimum (min true)
// or maximum.
CParamInfo RangeEndInfo(const IConstParamInfo& parameter, const char* prefix, bool min);
// The parameter's "display_name" metadata text, else its name.
std::string DisplayName(const IConstParamInfo& parameter);

} // namespace Vesk::Audio::Plugin::SettingsValues
