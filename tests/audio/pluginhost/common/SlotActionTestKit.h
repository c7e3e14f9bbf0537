#pragma once
// What the tests of the slot actions share: a slot value around the fake hosted plug-in (or
// around none, optionally still loading), and a skin model on an invoker whose thread is the
// test's own, with the slot property and the objects the actions bind to.
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "framework/appengine/model/CLinkAppModel.h"
#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/IDelayLoadedPropertyValue.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CPumpedInvoker.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace Vesk::TestSupport {

// A slot value holding the fake plug-in (owned by the value's shared holder) or nothing; a value
// made with a loading flag offers the delayed-load face and answers that flag.
class CTestSlotValue : public Audio::PluginHost::CAudioPluginPropertyValue, public DataModel::Objects::IDelayLoadedPropertyValue {
public:
    explicit CTestSlotValue(CFakeAudioPlugin* plugin, std::shared_ptr<std::atomic<bool>> loading = nullptr)
        : m_loading(std::move(loading))
    {
        if (plugin != nullptr)
            SetPlugin(plugin);
    }
    CTestSlotValue(const CTestSlotValue& other) : CAudioPluginPropertyValue(other), m_loading(other.m_loading) {}

    const char* GetDisplayName() const override { return "Test"; }
    const char* GetIdText() const override { return ""; }
    const char* GetPathText() const override { return ""; }
    void ReloadPlugin() override {}
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    IDynamicPropertyValue* Clone() const override { return new CTestSlotValue(*this); }
    const char* GetTypeId() const override { return "{3B0C7D52-6E1A-4F89-A2D4-5C6B7E8F9A01}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

    void* GetMember(const char* id) override { return const_cast<void*>(std::as_const(*this).GetMember(id)); }
    const void* GetMember(const char* id) const override
    {
        if (m_loading != nullptr && id != nullptr && std::strcmp(id, IDelayLoadedPropertyValue::InterfaceId) == 0)
            return static_cast<const IDelayLoadedPropertyValue*>(this);
        return CAudioPluginPropertyValue::GetMember(id);
    }
    Core::IDestroy* RegisterLoadHandler(CHandler&) override { return nullptr; }
    bool IsLoadPending() const override { return m_loading != nullptr && m_loading->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_loading;
};

// A skin model whose invoker's thread is the one that built the fixture.
struct SSlotModelFixture {
    CFakeTimerProvider timers;
    CPumpedInvoker invoker;
    CoreUtilities::CMemMessageLog log;
    std::unique_ptr<AppEngine::CSkinModel> model = std::make_unique<AppEngine::CSkinModel>(&timers, &invoker, nullptr, &log);
    AppEngine::CLinkAppModel link{model->GetObjects(), *model};

    ~SSlotModelFixture() { model.reset(); }

    static Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : pairs)
            attributes.SetValue(name, value.c_str());
        return attributes;
    }

    // Connects with the fixture's log set on the action, as the skin model does.
    bool Connect(AppEngine::ICustomAction& action)
    {
        Core::IMessageLog* previous = action.SetMessageLog(&log);
        const bool result = action.Connect(link);
        (void)action.SetMessageLog(previous);
        return result;
    }

    DataModel::Objects::CCaptureCustomProperty& PublishSlot(const char* id)
    {
        auto* property = new DataModel::Objects::CCaptureCustomProperty;
        (void)model->AddCustomProperty(id, property, nullptr, 1);
        return *property;
    }
    DataModel::Objects::CCaptureString& PublishString(const char* id, const char* value = "")
    {
        auto* string = new DataModel::Objects::CCaptureString;
        string->SetValue(value);
        (void)model->AddString(id, string, nullptr, 1);
        return *string;
    }
    DataModel::Objects::CCaptureParam& PublishParam(const char* id, double value, double max = 1e9)
    {
        auto* param = new DataModel::Objects::CCaptureParam;
        param->GetInfoRecord().SetMin(0.0);
        param->GetInfoRecord().SetMax(max);
        param->SetValue(value);
        (void)model->AddParam(id, param, nullptr, 1);
        return *param;
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (int32_t index = 0; index < log.CountMessages(); ++index) {
            if (log.GetMessageType(index) == 0)
                texts.emplace_back(log.GetMessageText(index));
        }
        return texts;
    }
};

} // namespace Vesk::TestSupport
