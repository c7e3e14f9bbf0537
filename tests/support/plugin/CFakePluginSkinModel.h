#pragma once
// Stand-ins for the skin engine's models as the plug-in model sees them: a model with one value
// "value" (default 0.5) and a loader that builds one from any model file not containing "error".

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/plugin/model/IPluginModelLoader.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::TestSupport {

class CFakePluginSkinModel : public Audio::Plugin::IPluginSkinModel, public virtual Serialization::ISerializable {
public:
    explicit CFakePluginSkinModel(std::string name, std::atomic<int>* alive = nullptr) : m_name(std::move(name)), m_alive(alive)
    {
        if (m_alive != nullptr)
            ++*m_alive;
    }
    ~CFakePluginSkinModel() override
    {
        while (!m_adopted.empty())
            m_adopted.pop_back();
        if (m_alive != nullptr)
            --*m_alive;
    }

    const char* GetName() const override { return m_name.c_str(); }
    bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override
    {
        m_enabled = enabled;
        m_enableEvent.Notify();
    }
    void NotifyStateChange(bool ended) override { stateChanges.push_back(ended); }
    Serialization::ISerializable& GetState() override { return *this; }
    Core::IEventProvider& GetChangeEventProvider(int index) override { return m_changeEvents[index != 0 ? 1 : 0]; }
    Core::IEventProvider& GetEnableEventProvider() override { return m_enableEvent; }
    void Adopt(Core::IDestroy* object) override { m_adopted.emplace_back(object); }
    Runtime::IDynamicObjectsDictionary* GetObjectsDictionary() override
    {
        if (!offersObjects)
            return nullptr;
        Runtime::IDynamicObjectsDictionary& offered = objects;
        return &offered;
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteDouble("value", value); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        if (!stream.ReadDouble("value", value))
            value = kDefault;
        return true;
    }
    // Changes the value as a model object would, notifying the first change event.
    void Change(double newValue)
    {
        value = newValue;
        m_changeEvents[0].Notify();
    }

    static constexpr double kDefault = 0.5;
    double value = kDefault;
    // The objects other models reach; offered only while the flag is set.
    Runtime::CDynamicObjectsDictionary objects;
    bool offersObjects = true;
    std::vector<bool> stateChanges;

private:
    std::string m_name;
    std::atomic<int>* m_alive;
    bool m_enabled = true;
    Core::CEventProvider m_changeEvents[2];
    Core::CEventProvider m_enableEvent;
    std::vector<std::unique_ptr<Core::IDestroy>> m_adopted;
};

// The model's name is the first line of its file ("" for none).
class CFakePluginModelLoader : public Audio::Plugin::IPluginModelLoader {
public:
    Audio::Plugin::IPluginSkinModel* Load(const char* path, EKind, Audio::Plugin::IPluginSkinModel*,
                                          Audio::Plugin::IPluginSkinModel*) override
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        ++loads;
        if (text.str().find("error") != std::string::npos)
            return nullptr;
        std::string name;
        std::getline(text, name);
        auto* model = new CFakePluginSkinModel(name, &alive);
        model->offersObjects = offersObjects;
        return model;
    }
    // Whether the models made offer their objects dictionary.
    bool offersObjects = true;
    std::atomic<int> loads{0};
    std::atomic<int> alive{0};
};

} // namespace Vesk::TestSupport
