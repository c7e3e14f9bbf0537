#pragma once
// What the slot menu tests share: a plug-in with named parameters and presets, a file format's
// slot value (relocatable, copied and pasted through the class registry), and a slot model on
// an offscreen window whose popups a script answers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CLoadAudioPluginActionFactory.h"
#include "audio/pluginhost/common/CSlotMenu.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/system/CClipboard.h"
#include "tests/audio/pluginhost/common/CMenuTestPlugin.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/appengine/CCountingCapture.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include "tests/support/gui/CScriptedPopupChoice.h"

namespace Vesk::TestSupport {

// A file format's slot value: it answers the class id it was given (the VST3 one, say), names a
// file, stores its name and file, and creates its plug-in when read with resources (counted) or
// reloaded from the one file that holds it. Registered as a slot value class.
class CFileSlotValue : public CTestSlotValue, public Audio::PluginHost::IRelocatablePluginValue {
public:
    static constexpr const char* ClassId = "{A3F0C1D2-5B6E-4F78-9A0B-1C2D3E4F5A6B}";

    CFileSlotValue() : CTestSlotValue(nullptr) {}
    CFileSlotValue(std::string formatClass, std::string path, bool loaded = false)
        : CTestSlotValue(loaded ? new CFakeAudioPlugin(2, 2) : nullptr), m_formatClass(std::move(formatClass)),
          m_path(std::move(path))
    {
    }
    CFileSlotValue(const CFileSlotValue& other) = default;

    const char* GetDisplayName() const override { return m_name.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    IDynamicPropertyValue* Clone() const override { return new CFileSlotValue(*this); }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteString("name", m_name.c_str()) && stream.WriteString("path", m_path.c_str()) &&
               stream.WriteString("format", m_formatClass.c_str());
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        const bool read = Read(stream, "name", m_name) && Read(stream, "path", m_path) && Read(stream, "format", m_formatClass);
        const Containers::IConstNamedAttributes* context = stream.GetContext();
        const char* resources = context != nullptr ? context->GetValue("loadExternalResources") : nullptr;
        if (read && (resources == nullptr || std::strcmp(resources, "false") != 0)) {
            ++Loads();
            SetPlugin(new CFakeAudioPlugin(2, 2));
        }
        return read;
    }
    using CTestSlotValue::GetMember;
    const void* GetMember(const char* id) const override
    {
        if (id != nullptr && ((!m_formatClass.empty() && m_formatClass == id) || std::strcmp(id, ClassId) == 0))
            return static_cast<const CTestSlotValue*>(this);
        if (id != nullptr && std::strcmp(id, IRelocatablePluginValue::InterfaceId) == 0)
            return static_cast<const IRelocatablePluginValue*>(this);
        return CTestSlotValue::GetMember(id);
    }
    void* GetMember(const char* id) override { return const_cast<void*>(std::as_const(*this).GetMember(id)); }
    bool ReloadFromFile(const char* path) override
    {
        reloadsTried.emplace_back(path);
        if (path == nullptr || acceptedFile != path)
            return false;
        SetPlugin(new CFakeAudioPlugin(2, 2));
        return true;
    }

    // Every plug-in created by reading a value with resources, since start.
    static int& Loads()
    {
        static int loads = 0;
        return loads;
    }
    static void Register()
    {
        static const bool registered = [] {
            Runtime::RegisterClass(
                ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId,
                &Runtime::TObjectFactory<CFileSlotValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance());
            return Runtime::RegisterClass(
                ClassId, Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId,
                &Runtime::TObjectFactory<CFileSlotValue, Audio::PluginHost::IAudioPluginPropertyValue>::GetInstance());
        }();
        (void)registered;
    }

    std::string acceptedFile;
    std::vector<std::string> reloadsTried;

private:
    static bool Read(const Serialization::IReadDataStream& stream, const char* key, std::string& out)
    {
        char* text = nullptr;
        if (!stream.ReadString(key, text))
            return false;
        out = text != nullptr ? text : "";
        delete[] text;
        return true;
    }

    std::string m_formatClass;
    std::string m_path;
    std::string m_name = "Verb";
};

// The slot model of the action tests on an offscreen window: the skin widget is the window's
// content, and every popup over it is answered by the script.
class CSlotMenuFixture : public ::testing::Test, public SSlotModelFixture {
public:
    CSlotMenuFixture()
    {
        PublishParam("dsp.sample_rate", 48000.0, 0.0, 1e6);
        PublishParam("dsp.max_block_size", 512.0);
        inputs = &PublishParam("dsp.connected_inputs_count", 2.0);
        outputs = &PublishParam("dsp.connected_outputs_count", 2.0);
        PublishParam("dsp.input_busses_count", 1.0);
        PublishParam("dsp.output_busses_count", 1.0);
        alive = &PublishParam("alive", 1.0);
        slot = &PublishSlot("dsp.input_property12");
        name = &PublishString("name");
        customName = &PublishString("custom");
        bypass = &PublishParam("bypass", 0.0);
        auto* face = new Runtime::CDynamicObject();
        (void)face->AddMember(new Core::TOwnership<GUI::IWidget>(&window.Adapter(), false),
                              "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}");
        (void)model->GetObjects().Add("veskUI.widget", face, true);
        (void)System::GetClipboard().Clear();
    }
    ~CSlotMenuFixture() override
    {
        if (action != nullptr)
            action->Disconnect();
        action.reset();
    }

    // A connected action over the slot with the given attributes added to the usual ones.
    void Make(std::initializer_list<std::pair<const char*, std::string>> extra = {}, bool connects = true)
    {
        Containers::CNamedAttributes attributes = Attributes({
            {"plugin_property_id", "dsp.input_property12"},
            {"plugin_name_string_id", "name"},
            {"plugin_custom_name_string_id", "custom"},
            {"plugin_bypass_param_id", "bypass"},
        });
        for (const auto& [key, value] : extra)
            attributes.SetValue(key, value.c_str());
        Audio::PluginHost::CLoadAudioPluginActionFactory factory(&undo, nullptr);
        action.reset(dynamic_cast<Audio::PluginHost::CLoadAudioPluginAction*>(factory.CreateAction(attributes)));
        ASSERT_EQ(Connect(*action), connects);
    }
    CMenuTestPlugin& LoadPlugin(int params = 4, int presets = 0)
    {
        auto* plugin = new CMenuTestPlugin(params, presets);
        slot->SetValue(CTestSlotValue(plugin));
        return *plugin;
    }
    // Pops the menu up, answers it with the choice (none: dismissed) and gives its snapshot.
    std::string Popup(std::vector<int> choice = {})
    {
        popup.Arm(std::move(choice));
        action->Execute();
        return popup.snapshots.empty() ? std::string() : popup.snapshots.back();
    }
    // The index path of the item reached by the titles, in the menu as the slot is now.
    std::vector<int> PathOf(std::initializer_list<std::string> titles)
    {
        Audio::PluginHost::CSlotMenu menu;
        action->BuildSlotMenu(menu);
        std::vector<int> path;
        GUI::Native::CNativeMenu* level = &menu.GetMenu().GetNativeMenu();
        for (const std::string& title : titles) {
            int found = -1;
            for (int i = 0; level != nullptr && i < level->GetItemCount() && found < 0; ++i) {
                if (level->GetItem(i)->title == title)
                    found = i;
            }
            EXPECT_GE(found, 0) << title;
            if (found < 0)
                return {};
            path.push_back(found);
            level = level->GetItem(found)->submenu;
        }
        return path;
    }
    // Chooses the item reached by the titles.
    void Choose(std::initializer_list<std::string> titles)
    {
        const std::vector<int> path = PathOf(titles);
        ASSERT_FALSE(path.empty());
        (void)Popup(path);
        ASSERT_FALSE(popup.chosen.empty());
        EXPECT_TRUE(popup.chosen.back());
    }

    CLightWidgetTestWindow window{320, 240};
    CScriptedPopupChoice popup{window.Window()};
    AppEngine::Testing::CCountingCapture undo;
    DataModel::Objects::CCaptureParam* inputs = nullptr;
    DataModel::Objects::CCaptureParam* outputs = nullptr;
    DataModel::Objects::CCaptureParam* alive = nullptr;
    DataModel::Objects::CCaptureCustomProperty* slot = nullptr;
    DataModel::Objects::CCaptureString* name = nullptr;
    DataModel::Objects::CCaptureString* customName = nullptr;
    DataModel::Objects::CCaptureParam* bypass = nullptr;
    std::unique_ptr<Audio::PluginHost::CLoadAudioPluginAction> action;
};

} // namespace Vesk::TestSupport
