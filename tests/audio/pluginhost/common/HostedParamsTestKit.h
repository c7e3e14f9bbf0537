/*
 * Puts a fake plug-in into a model slot and records, in one journal, what an action under test
 * does to the model. Load creates the plug-in and sets it as the slot's value, which is also the
 * change that synced actions react to. The published gesture actions and the listeners added by
 * Watch write to the same journal, so a test can compare the order of gestures and edits across
 * objects. Teardown has a fixed order, because actions and model objects refer to listeners that
 * the fixture owns.
 */
#pragma once
// What the tests of the skin actions around hosted parameters share: a fake plug-in whose
// processor offers a collection of named parameters, and a slot model with "gui.BeginCapture" and
// "gui.EndCapture" actions and a journal of the edits made on the model objects it watches.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::TestSupport {

class CPluginWithNamedParams : public CFakeAudioPlugin {
public:
    class CParams : public Audio::Plugin::IAudioProcessor::CParamsVector {
    public:
        int GetCount() const override { return static_cast<int>(params.size()); }
        // The index is not checked, so callers keep it from 0 to GetCount() - 1.
        const DataModel::ICaptureParam& GetAt(int index) const override { return *params[static_cast<size_t>(index)]; }
        DataModel::ICaptureParam& GetAt(int index) override { return *params[static_cast<size_t>(index)]; }
        // Held by pointer, so a reference from GetAt or Param stays good when the vector grows.
        std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
    };
    class CProcessor : public CFakeAudioProcessor {
    public:
        CProcessor() : CFakeAudioProcessor(2, 2) {}
        CParamsVector* GetParams() override { return &list; }
        const CParamsVector* GetParams() const override { return &list; }
        CParams list;
    };

    // Parameters from 0 to 1, named as given.
    explicit CPluginWithNamedParams(std::initializer_list<const char*> names) : CFakeAudioPlugin(2, 2)
    {
        for (const char* name : names) {
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetInfoRecord().SetName(name);
            param->GetInfoRecord().SetMax(1.0);
            withParams.list.params.push_back(std::move(param));
        }
    }
    // Returns withParams and not the processor member of the base class, so settings made on that
    // member don't reach the users of this plug-in.
    Audio::Plugin::IAudioProcessor* GetProcessor() override { return &withParams; }

    DataModel::Objects::CCaptureParam& Param(int index) { return *withParams.list.params[static_cast<size_t>(index)]; }
    // Gives the parameter the "is_macro" item at 1.
    void MarkMacro(int index)
    {
        DataModel::Objects::CMTSharedMetadata metadata;
        (void)metadata.AddParam("is_macro", DataModel::Objects::CParamInfo(DataModel::Objects::kParamBoolean, "is_macro", nullptr,
                                                                           nullptr, nullptr, 0.0, 1.0, 1.0));
        Param(index).GetInfoRecord().SetFactory(&metadata);
    }

    CProcessor withParams;
};

// The journal is declared before m_listeners and so is destroyed after them, since the listeners
// write to it.
struct SHostedParamsFixture : SSlotModelFixture {
    SHostedParamsFixture() : slot(PublishSlot("slot"))
    {
        PublishJournalAction("gui.BeginCapture", "gui{");
        PublishJournalAction("gui.EndCapture", "}gui");
    }
    // The base class's model would otherwise outlive this struct's members, and its event
    // providers would be left with references to deleted listeners. The action is disconnected
    // while the objects it listens to still exist.
    ~SHostedParamsFixture()
    {
        // Actions and model go before the journal's listeners.
        if (action != nullptr)
            action->Disconnect();
        action.reset();
        model.reset();
    }

    // The reference is meant for setting up the plug-in just loaded. Another Load puts a different
    // plug-in into the slot, so take the new reference from then on.
    CPluginWithNamedParams& Load(std::initializer_list<const char*> names)
    {
        auto* plugin = new CPluginWithNamedParams(names);
        slot.SetValue(CTestSlotValue(plugin));
        return *plugin;
    }
    // The command keeps the entry pointer and not a copy of the text, so pass a string literal or
    // something else that outlives the model.
    void PublishJournalAction(const char* id, const char* entry)
    {
        (void)model->AddAction(
            id, new DataModel::Objects::CAction(new CFunctionCommand([this, entry] { journal.emplace_back(entry); }), true),
            nullptr, 1);
    }
    // Journals "name{", "name=value" and "}name" for the parameter's edits.
    template <class Object>
    void Watch(Object& object, const std::string& name)
    {
        Listen(object.GetBeginCaptureEventProvider(), [this, name] { journal.push_back(name + "{"); });
        Listen(object.GetEndCaptureEventProvider(), [this, name] { journal.push_back("}" + name); });
        Listen(object.GetValueChangedEventProvider(), [this, name, &object] { journal.push_back(name + "=" + Text(object)); });
    }

    DataModel::Objects::CCaptureCustomProperty& slot;
    std::unique_ptr<AppEngine::ICustomAction> action;
    std::vector<std::string> journal;

private:
    template <class F>
    void Listen(Core::IEventProvider& provider, F function)
    {
        // The provider gets a reference to the command, so the command sits behind a pointer and
        // keeps its address when the vector grows.
        m_listeners.push_back(std::make_unique<CFunctionCommand>(function));
        provider.AddListenerRef(*m_listeners.back());
    }
    static std::string Text(const DataModel::ICaptureParam& param)
    {
        // The value text is an array to be freed here. Null is journalled as an empty text,
        // because a std::string can't be made from it.
        std::unique_ptr<char[]> text(param.GetValueText());
        return text != nullptr ? text.get() : "";
    }
    // A custom property has no text to show, so a fixed word marks that it changed.
    static std::string Text(const DataModel::ICaptureCustomProperty&) { return "table"; }
    static std::string Text(const DataModel::ICaptureString& string) { return string.GetValue(); }

    std::vector<std::unique_ptr<CFunctionCommand>> m_listeners;
};

} // namespace Vesk::TestSupport
