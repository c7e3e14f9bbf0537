#pragma once

#include "framework/core/events/ICommand.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::AppEngine {

// The command behind a ".ResetValue" action: sets the object (not owned) back to the default of
// its information through its ordinary setter, so listeners and links hear of it as of any change.
// A curve or surface whose information has no default function gets the information's constant
// function. The thread of the object.
template <class IObject>
class TResetCommand;

template <class T, class IConstInfo>
class TResetCommand<DataModel::TICaptureObject<T, IConstInfo>> : public Core::ICommand {
public:
    explicit TResetCommand(DataModel::TICaptureObject<T, IConstInfo>* object) : m_object(object) {}
    void Execute() override { m_object->SetValue(DataModel::TCaptureObjectKind<IConstInfo>::Default(m_object->GetInfo())); }

private:
    DataModel::TICaptureObject<T, IConstInfo>* m_object;
};

// A group resets every member (member groups recursively) through its own reset.
template <>
class TResetCommand<DataModel::IObjectsGroup> : public Core::ICommand {
public:
    explicit TResetCommand(DataModel::IObjectsGroup* group) : m_group(group) {}
    void Execute() override { m_group->ResetValue(); }

private:
    DataModel::IObjectsGroup* m_group;
};

} // namespace Vesk::AppEngine
