/*
 * Builds object ids in a fixed buffer, makes information records and registers parameters with the
 * skin model, behind a timer proxy when the model has a timer provider. Wrapper sources arrive as
 * unique_ptr and end up owned by the model, while core parameters are only referenced. A proxy
 * points at its source, so it is registered first and the source handed over second. Change
 * commands are attached to the registered object, so with a proxy they follow the proxy's
 * notifications and not the source's.
 */
#include "audio/plugin/skingui/PublishContext.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "framework/appengine/model/MetadataHelperCallback.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CCaptureParamTimerProxy.h"
#include "framework/datamodel/objects/CConstCaptureParamTimerProxy.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::Plugin::PublishDetail {

using namespace DataModel::Objects;

namespace {

void Listen(DataModel::IConstCaptureParam& object, Core::ICommand* command)
{
    // Commands are optional throughout, so callers pass them on untested and a null one ends here.
    if (command != nullptr)
        object.GetValueChangedEventProvider().AddListenerRef(*command);
}

} // namespace

CObjectId::CObjectId(const char* prefix)
{
    Append(prefix);
    // Marks the end of the part that survives each With call.
    m_stem = m_length;
}

CObjectId::CObjectId(const char* prefix, int index)
{
    Append(prefix);
    char digits[16];
    // to_chars writes no terminator, so one byte is held back for it; the longest 32-bit int,
    // "-2147483648", takes 11 of the 15 characters left.
    const auto printed = std::to_chars(digits, digits + sizeof digits - 1, index);
    *printed.ptr = '\0';
    Append(digits);
    m_stem = m_length;
}

const char* CObjectId::With(const char* suffix)
{
    // Drops the previous suffix: With(".paused") and then With("") on "dsp.input3" ends at
    // "dsp.input3" again. Both answers point at the same buffer, so the first one changes too.
    m_length = m_stem;
    Append(suffix);
    return m_text;
}

void CObjectId::Append(const char* text)
{
    const std::size_t length = std::strlen(text);
    VESK_ASSERT(m_length + length < kRoom);
    // m_length never exceeds kRoom - 1, so the subtraction cannot wrap. With 90 characters held, a
    // text of 10 gives up its last 5.
    const std::size_t taken = std::min(length, kRoom - 1 - m_length);
    std::memcpy(m_text + m_length, text, taken);
    m_length += taken;
    m_text[m_length] = '\0';
}

// The constructor takes unit and text before the range, unlike this function, so the arguments are
// reordered here.
CParamInfo MakeInfo(std::uint32_t type, const char* name, double min, double max, double defaultValue, const char* unit,
                    IParamValueToText* text)
{
    return CParamInfo(type, name, unit, nullptr, text, min, max, defaultValue);
}

IParamValueToText* WholeNumberText()
{
    return new CParamValueToText("%.0f", false, "{value}");
}

IParamValueToText* EnumText(const char* items, std::int32_t firstValue)
{
    return new CEnumToText(items, firstValue, false);
}

DataModel::IConstCaptureParam*
CPublishContext::AddConstParam(const char* id, std::unique_ptr<DataModel::IConstCaptureParam> source, bool alwaysPoll) const
{
    System::ITimerProvider* timers = m_model.GetTimerProvider();
    if (timers == nullptr) {
        // Taken before release() empties source, and answered only when the model accepted the
        // object.
        DataModel::IConstCaptureParam* raw = source.get();
        return m_model.AddConstParam(id, source.release(), m_wanted, 1) ? raw : nullptr;
    }
    auto proxy = std::make_unique<CConstCaptureParamTimerProxy>(*source, *timers);
    // A source without an event would never prompt a read, so alwaysPoll overrides a pass that
    // does not poll.
    proxy->SetReadEveryTick(alwaysPoll || m_poll);
    DataModel::IConstCaptureParam* registered = proxy.get();
    // A refusal only clears the answer; the source still goes to the model below.
    if (!m_model.AddConstParamTimerProxy(id, proxy.release(), m_wanted, 1))
        registered = nullptr;
    // Owned after the proxy, so that it outlives it.
    Own(std::move(source));
    return registered;
}

DataModel::ICaptureParam* CPublishContext::AddParam(const char* id, std::unique_ptr<DataModel::ICaptureParam> source,
                                                    bool alwaysPoll, Core::ICommand* first, Core::ICommand* second,
                                                    Core::ICommand* third) const
{
    DataModel::ICaptureParam* registered = nullptr;
    System::ITimerProvider* timers = m_model.GetTimerProvider();
    if (timers == nullptr) {
        DataModel::ICaptureParam* raw = source.get();
        registered = m_model.AddParam(id, source.release(), m_wanted, 1) ? raw : nullptr;
    } else {
        auto proxy = std::make_unique<CCaptureParamTimerProxy>(*source, *timers);
        proxy->SetReadEveryTick(alwaysPoll || m_poll);
        CCaptureParamTimerProxy* raw = proxy.get();
        registered = m_model.AddParamTimerProxy(id, proxy.release(), m_wanted, 1) ? raw : nullptr;
        // Owned after the proxy, so that it outlives it.
        Own(std::move(source));
    }
    // A refused object gets no listeners.
    if (registered != nullptr) {
        for (Core::ICommand* command : {first, second, third})
            Listen(*registered, command);
    }
    return registered;
}

void CPublishContext::WatchMetadata(const DataModel::IConstObjectInfo& info, const CDSPObjectCommands& commands) const
{
    // The first command falls back to the non-trigger one, so a caller that gives just that one is
    // still served.
    Core::ICommand* value =
        commands.onPersistentChange != nullptr ? commands.onPersistentChange : commands.onPersistentNonTriggerChange;
    if (value == nullptr)
        return;
    // Set only when both commands are given. With one command, it is passed in both places below
    // and the flag is false.
    Core::ICommand* state = commands.onPersistentChange != nullptr ? commands.onPersistentNonTriggerChange : nullptr;
    std::unique_ptr<AppEngine::MetadataHelperCallback> watchers = AppEngine::BuildMetadataWatchers(
        info, state != nullptr, m_model.GetThreadInvoker(), *value, state != nullptr ? *state : *value);
    if (watchers != nullptr)
        m_model.AddOwnedObject(watchers.release());
}

DataModel::ICaptureParam* CPublishContext::AddCoreParam(const char* id, DataModel::ICaptureParam& source, const char* pausedName,
                                                        Core::ICommand* first, Core::ICommand* second) const
{
    System::ITimerProvider* timers = m_model.GetTimerProvider();
    // Without timers nothing is published: the direct route of AddParam would give the model
    // ownership of a parameter that belongs to the core.
    if (timers == nullptr)
        return nullptr;
    // The companion needs the proxy made here, so a filter that wants "dsp.input0.paused" but not
    // "dsp.input0" gets neither.
    if (Wants(id)) {
        auto proxy = std::make_unique<CCaptureParamTimerProxy>(source, *timers);
        proxy->SetReadEveryTick(m_poll);
        CCaptureParamTimerProxy* raw = proxy.get();
        if (!m_model.AddParamTimerProxy(id, proxy.release(), m_wanted, 1))
            return nullptr;
        Listen(*raw, first);
        Listen(*raw, second);
        // The writable proxy is passed as the read-only proxy type, so one form of the companion
        // serves both kinds.
        AddPausedCompanion<CConstCaptureParamTimerProxy>(id, *raw, pausedName);
        return raw;
    }
    return nullptr;
}

void CPublishContext::AddConstCoreParam(const char* id, const DataModel::IConstCaptureParam& source, const char* pausedName) const
{
    System::ITimerProvider* timers = m_model.GetTimerProvider();
    if (timers == nullptr || !Wants(id))
        return;
    auto proxy = std::make_unique<CConstCaptureParamTimerProxy>(source, *timers);
    proxy->SetReadEveryTick(m_poll);
    CConstCaptureParamTimerProxy* raw = proxy.get();
    if (m_model.AddConstParamTimerProxy(id, proxy.release(), m_wanted, 1))
        AddPausedCompanion<CConstCaptureParamTimerProxy>(id, *raw, pausedName);
}

} // namespace Vesk::Audio::Plugin::PublishDetail
