#pragma once
// The shared steps of publishing the plug-in's objects to a skin model: the filter test, the
// information records, ownership by the model and the timer proxies in front of the sources.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/ISkinModelExposure.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::Core {
class ICommand;
}

namespace Vesk::Audio::Plugin::PublishDetail {

// An object id built in place, without a heap block: a stem (a prefix, maybe with an index) and in
// turn each suffix of the objects published under it. Ids are short names of our own; one that
// would not fit is a programmer error (cut short in a release build).
class CObjectId {
public:
    explicit CObjectId(const char* prefix);
    CObjectId(const char* prefix, int index);
    CObjectId(const CObjectId&) = delete;
    CObjectId& operator=(const CObjectId&) = delete;

    // The stem followed by suffix; valid until the next call.
    const char* With(const char* suffix);
    const char* Stem() { return With(""); }

private:
    void Append(const char* text);

    static constexpr std::size_t kRoom = 96;
    char m_text[kRoom];
    std::size_t m_length = 0;
    std::size_t m_stem = 0;
};

// One publishing pass over a model. Main thread (the model's).
class CPublishContext {
public:
    CPublishContext(AppEngine::ISkinModel& model, const AppEngine::ISkinModelExposure* wanted, bool poll)
        : m_model(model), m_wanted(wanted), m_poll(poll)
    {
    }

    [[nodiscard]] bool Wants(const char* id) const { return m_wanted == nullptr || m_wanted->Contains(id); }
    [[nodiscard]] AppEngine::ISkinModel& Model() const { return m_model; }
    [[nodiscard]] const AppEngine::ISkinModelExposure* Filter() const { return m_wanted; }
    [[nodiscard]] bool Poll() const { return m_poll; }

    // The model destroys what it owns in the order it was given: own an object after the
    // objects that point at it.
    template <class T>
    T* Own(std::unique_ptr<T> object) const
    {
        T* raw = object.release();
        m_model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(raw));
        return raw;
    }

    // A read-only parameter: source (owned by the model) behind a timer proxy. alwaysPoll for
    // sources without an event of their own. Answers the registered object, or null.
    DataModel::IConstCaptureParam* AddConstParam(const char* id, std::unique_ptr<DataModel::IConstCaptureParam> source,
                                                 bool alwaysPoll) const;
    // A writable parameter the same way; the commands (may be null) run on every change.
    DataModel::ICaptureParam* AddParam(const char* id, std::unique_ptr<DataModel::ICaptureParam> source, bool alwaysPoll,
                                       Core::ICommand* first = nullptr, Core::ICommand* second = nullptr,
                                       Core::ICommand* third = nullptr) const;
    // A writable parameter of the core (not owned) behind a writable timer proxy, with its
    // pause companion id + ".paused" when wanted (named pausedName, or its own id when null).
    // Answers the proxy, or null.
    DataModel::ICaptureParam* AddCoreParam(const char* id, DataModel::ICaptureParam& source, const char* pausedName,
                                           Core::ICommand* first, Core::ICommand* second) const;
    // A read-only core parameter (not owned) behind a read-only timer proxy, with its companion.
    void AddConstCoreParam(const char* id, const DataModel::IConstCaptureParam& source, const char* pausedName) const;

    // The commands' onPersistentChange and onPersistentNonTriggerChange (those given) also run on
    // changes of the object's metadata items, nested groups included; the model keeps the watchers.
    void WatchMetadata(const DataModel::IConstObjectInfo& info, const CDSPObjectCommands& commands) const;

    // id + ".paused" when wanted: reads whether the proxy is paused, pauses or resumes it. Named
    // name, or its own id when name is null.
    template <class Proxy>
    void AddPausedCompanion(const char* id, Proxy& proxy, const char* name) const
    {
        CObjectId companion(id);
        const char* pausedId = companion.With(".paused");
        if (!Wants(pausedId))
            return;
        using CPaused =
            DataModel::TCaptureValueWrapper<Proxy, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, bool,
                                            bool, DataModel::DefaultGetValueConverter<bool, double, bool>>;
        auto paused = std::make_unique<CPaused>(&proxy, &Proxy::IsPaused, &Proxy::SetPaused, nullptr, nullptr);
        paused->GetInfoRecord().CopyFrom(DataModel::Objects::CParamInfo(
            DataModel::Objects::kParamBoolean, name != nullptr ? name : pausedId, nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
        (void)m_model.AddParam(pausedId, paused.release(), m_wanted, 1);
    }

private:
    AppEngine::ISkinModel& m_model;
    const AppEngine::ISkinModelExposure* m_wanted;
    bool m_poll;
};

// The largest double, the maximum of unbounded counts.
inline constexpr double kLargestDouble = 1.7976931348623157e308;
inline constexpr double kLargestInt = 2147483647.0;

// An information record; text (may be null) is taken over.
DataModel::Objects::CParamInfo MakeInfo(std::uint32_t type, const char* name, double min, double max, double defaultValue = 0.0,
                                        const char* unit = nullptr, DataModel::Objects::IParamValueToText* text = nullptr);
// "%.0f" with the template "{value}".
DataModel::Objects::IParamValueToText* WholeNumberText();
// Items separated by ';', the first for firstValue.
DataModel::Objects::IParamValueToText* EnumText(const char* items, std::int32_t firstValue = 0);

// The "midi." objects of the connections' MIDI controller (nothing without one).
// The input and output strings, curves, surfaces and custom properties of the core.
void PublishObjectFamilies(const IPluginGUIConnections& connections, const CPublishContext& context,
                           const CDSPObjectCommands& commands);

void PublishMIDIObjects(const IPluginGUIConnections& connections, const CPublishContext& context,
                        const CDSPObjectCommands& commands);

} // namespace Vesk::Audio::Plugin::PublishDetail
