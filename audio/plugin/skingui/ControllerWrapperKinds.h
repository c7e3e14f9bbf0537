#pragma once
// The kinds of objects through which the editor controller shows its own state and commands to
// the skin: thin wrappers over a getter and a setter (or a member command) of the controller, of
// a MIDI learner or of an action's enable face. None holds a value of its own; a wrapper built
// without a value-changed provider makes and notifies its own after every write. All are used on
// the GUI thread.
#include "audio/plugin/midicontrol/CMIDILearnerBase.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/serialization/IHistoryManager.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IStringInfo.h"
#include "framework/datamodel/objects/TActionWrapper.h"
#include "framework/datamodel/objects/TConstAsyncActionWrapper.h"

namespace Vesk::Audio::Plugin::WrapperKinds {

using DataModel::DefaultGetValueConverter;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;

// An action run on the caller's thread.
template <class C>
using TSyncAction = DataModel::Objects::TActionWrapper<C>;
// An action run later on the GUI thread, inside the skin's gesture in progress.
template <class C>
using TAsyncAction = DataModel::Objects::TConstAsyncActionWrapper<C>;
// Undo or Redo of the history, enabled by CanUndo or CanRedo.
using CHistoryAction = DataModel::Objects::TConstAsyncActionWrapper<Serialization::IHistoryManager>;

// A parameter over a getter returning double and a setter taking double.
template <class C>
using TNumber = DataModel::TCaptureValueWrapper<C, IConstParamInfo, CParamInfo, double, double,
                                                DefaultGetValueConverter<double, double, double>>;
// A 0 or 1 parameter over bool accessors; any written value but 0 (NaN included) is true.
template <class C>
using TSwitch =
    DataModel::TCaptureValueWrapper<C, IConstParamInfo, CParamInfo, bool, bool, DefaultGetValueConverter<bool, double, bool>>;
template <class C>
using TText = DataModel::TCaptureValueWrapper<C, IConstStringInfo, CStringInfo, const char*, const char*,
                                              DefaultGetValueConverter<const char*, const char*, const char*>>;
template <class C>
using TConstText = DataModel::TConstCaptureValueWrapper<C, IConstStringInfo, CStringInfo, const char*,
                                                        DefaultGetValueConverter<const char*, const char*, const char*>>;
template <class C>
using TConstFlag =
    DataModel::TConstCaptureValueWrapper<C, IConstParamInfo, CParamInfo, bool, DefaultGetValueConverter<bool, double, double>>;
template <class C>
using TConstNumber = DataModel::TConstCaptureValueWrapper<C, IConstParamInfo, CParamInfo, double,
                                                          DefaultGetValueConverter<double, double, double>>;

// A MIDI learner as a 0 or 1 parameter: writing 1 starts learning; the learner announces its own
// changes on its enable event, which is the wrapper's value-changed provider.
using CEnableSwitch = DataModel::TCaptureValueWrapper<CMIDILearnerBase, IConstParamInfo, CParamInfo, bool, bool,
                                                      DefaultGetValueConverter<bool, double, bool>>;
// An action's enable state as a read-only 0 or 1 parameter.
using CEnabledState = DataModel::TConstCaptureValueWrapper<Core::IConstEnable, IConstParamInfo, CParamInfo, bool,
                                                           DefaultGetValueConverter<bool, double, double>>;

} // namespace Vesk::Audio::Plugin::WrapperKinds
