#pragma once

#include <cstdint>

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/datamodel/IObjectsGroup.h"

namespace Vesk::DataModel {

// The objects group. Members are not owned (entries the group adds are marked so). The group
// follows its dictionary, not its own operations, so members added or removed directly through
// GetObjects are followed too. It is capturing while at least one member is (a count, not a
// flag). Single-threaded, no lock. Destruction unfollows every member without notifying anybody.
class CObjectsGroup : public virtual IObjectsGroup {
public:
    CObjectsGroup();
    CObjectsGroup(const CObjectsGroup&) = delete;
    CObjectsGroup& operator=(const CObjectsGroup&) = delete;

    void Disconnect() override;
    ~CObjectsGroup() override;
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstObjectInfo& GetInfo() const override { return m_info; }
    const Runtime::IConstDynamicObjectsDictionary& GetObjects() const override { return m_objects; }
    void ResetValue() override;
    bool AddObject(const char* name, Runtime::IDynamicObject* object) override;
    void RemoveObject(const char* name) override;
    Runtime::IDynamicObjectsDictionary& GetObjects() override { return m_objects; }
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    bool IsCapturing() const override { return m_captureCount > 0; }
    void BeginCapture() override;
    void EndCapture() override;

    // The record, for the owner that names the group and attaches its metadata.
    CObjectInfo& GetInfoRecord() { return m_info; }

private:
    using Entry = Runtime::IConstDynamicObjectsDictionary::Entry;

    void OnObjectAdded(Entry& entry);
    void OnObjectRemoved(Entry& entry);
    void OnMemberValueChanged();
    void OnMemberBeginCapture();
    void OnMemberEndCapture();
    void CountIn();
    void CountOut();

    CObjectInfo m_info;
    Runtime::CDynamicObjectsDictionary m_objects;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_beginCapture;
    mutable Core::CEventProvider m_endCapture;
    Core::TArgCommand<CObjectsGroup, Entry&> m_entryAdded;
    Core::TArgCommand<CObjectsGroup, Entry&> m_entryRemoved;
    Core::TCommand<CObjectsGroup> m_memberChanged;
    Core::TCommand<CObjectsGroup> m_memberBegin;
    Core::TCommand<CObjectsGroup> m_memberEnd;
    std::int32_t m_captureCount = 0;
    // Set while the group is destroyed: nothing is notified any more.
    bool m_silent = false;
};

} // namespace Vesk::DataModel
