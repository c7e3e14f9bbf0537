#include "framework/datamodel/CObjectsGroup.h"

#include <string>
#include <vector>

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/ObjectPersistence.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::DataModel {

namespace {

// The members' names first, so that walking them survives members that change the dictionary.
std::vector<std::string> NamesOf(const Runtime::IConstDynamicObjectsDictionary& objects)
{
    std::vector<std::string> result;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.NewNamesIterator());
    if (names) {
        for (names->First(); !names->IsEnd(); names->Next())
            result.emplace_back(names->GetValue());
    }
    return result;
}

} // namespace

CObjectsGroup::CObjectsGroup()
    : m_entryAdded(this, &CObjectsGroup::OnObjectAdded), m_entryRemoved(this, &CObjectsGroup::OnObjectRemoved),
      m_memberChanged(this, &CObjectsGroup::OnMemberValueChanged), m_memberBegin(this, &CObjectsGroup::OnMemberBeginCapture),
      m_memberEnd(this, &CObjectsGroup::OnMemberEndCapture)
{
    m_objects.GetAddedEventProvider().AddListener(&m_entryAdded);
    m_objects.GetRemovedEventProvider().AddListener(&m_entryRemoved);
}

CObjectsGroup::~CObjectsGroup()
{
    m_silent = true;
    Disconnect();
    m_objects.GetAddedEventProvider().RemoveListenerRef(m_entryAdded);
    m_objects.GetRemovedEventProvider().RemoveListenerRef(m_entryRemoved);
}

void CObjectsGroup::Disconnect()
{
    m_objects.Clear();
}

void CObjectsGroup::ResetValue()
{
    for (const std::string& name : NamesOf(m_objects)) {
        if (Runtime::IDynamicObject* member = m_objects.Find(name.c_str()))
            Objects::ResetObjectToDefault(*member);
    }
}

bool CObjectsGroup::AddObject(const char* name, Runtime::IDynamicObject* object)
{
    if (object == nullptr)
        return false;
    return m_objects.Add(name, object, false);
}

void CObjectsGroup::RemoveObject(const char* name)
{
    m_objects.Remove(name);
}

void CObjectsGroup::BeginCapture()
{
    for (const std::string& name : NamesOf(m_objects)) {
        Runtime::IDynamicObject* member = m_objects.Find(name.c_str());
        if (auto* capture = member != nullptr ? static_cast<Core::ICapture*>(member->GetMember(Objects::kCaptureId)) : nullptr)
            capture->BeginCapture();
    }
}

void CObjectsGroup::EndCapture()
{
    for (const std::string& name : NamesOf(m_objects)) {
        Runtime::IDynamicObject* member = m_objects.Find(name.c_str());
        if (auto* capture = member != nullptr ? static_cast<Core::ICapture*>(member->GetMember(Objects::kCaptureId)) : nullptr)
            capture->EndCapture();
    }
}

void CObjectsGroup::OnObjectAdded(Entry& entry)
{
    if (entry.object == nullptr)
        return;
    auto* changes = static_cast<Core::IValueChangedEventProvider*>(entry.object->GetMember(kValueChangedEventProviderId));
    auto* capture = static_cast<Core::IConstCapture*>(entry.object->GetMember(kConstCaptureId));
    if (changes != nullptr)
        changes->GetValueChangedEventProvider().AddListenerRef(m_memberChanged);
    if (capture != nullptr) {
        capture->GetBeginCaptureEventProvider().AddListenerRef(m_memberBegin);
        capture->GetEndCaptureEventProvider().AddListenerRef(m_memberEnd);
        if (capture->IsCapturing())
            CountIn();
    }
}

void CObjectsGroup::OnObjectRemoved(Entry& entry)
{
    if (entry.object == nullptr)
        return;
    auto* changes = static_cast<Core::IValueChangedEventProvider*>(entry.object->GetMember(kValueChangedEventProviderId));
    auto* capture = static_cast<Core::IConstCapture*>(entry.object->GetMember(kConstCaptureId));
    if (changes != nullptr)
        changes->GetValueChangedEventProvider().RemoveListenerRef(m_memberChanged);
    if (capture != nullptr) {
        capture->GetBeginCaptureEventProvider().RemoveListenerRef(m_memberBegin);
        capture->GetEndCaptureEventProvider().RemoveListenerRef(m_memberEnd);
        if (capture->IsCapturing())
            CountOut();
    }
}

void CObjectsGroup::OnMemberValueChanged()
{
    if (!m_silent)
        m_valueChanged.Notify();
}

void CObjectsGroup::OnMemberBeginCapture()
{
    CountIn();
}

void CObjectsGroup::OnMemberEndCapture()
{
    CountOut();
}

void CObjectsGroup::CountIn()
{
    if (++m_captureCount == 1 && !m_silent)
        m_beginCapture.Notify();
}

void CObjectsGroup::CountOut()
{
    // An end without a begin would drive the count below 0: it is ignored.
    if (m_captureCount <= 0)
        return;
    if (--m_captureCount == 0 && !m_silent)
        m_endCapture.Notify();
}

} // namespace Vesk::DataModel
