/*
 * Checks how a built-in slot value stores its effect and brings it back, both when the effect is
 * registered and when it is not. Values are written to XML text and loaded into other values, and
 * the fake effect inside shows what arrived. Reports of missing effects are collected by the
 * fixture and appear after the main thread's pending work has run, so tests call RunPending before
 * reading them. Further tests cover the notice an effect gets about locked host controllers, the
 * id text and creation through the object factory.
 */
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/pluginhost/common/ErrorReporter.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "tests/audio/pluginhost/common/MissingPluginsReporting.h"
#include "tests/audio/pluginhost/common/SlotValueTestKit.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::CBuiltInPluginPropertyValue;
using Audio::PluginHost::ErrorReporter;
using TestSupport::HeldFake;

// The text buffer from SaveToText belongs to the caller and was allocated as an array, hence the
// delete[] after copying.
std::string Saved(const CBuiltInPluginPropertyValue& value)
{
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    EXPECT_TRUE(value.Serialize(document));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveToText(text));
    std::string saved = text != nullptr ? text : "";
    delete[] text;
    return saved;
}

bool LoadText(CBuiltInPluginPropertyValue& value, const std::string& text)
{
    Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
    EXPECT_TRUE(document.LoadFromText(text.c_str()));
    return value.DeSerialize(document);
}

// Registers the fake effect before each test, on top of the base fixture that supplies the main
// thread and the report.
struct BuiltIn : TestSupport::MissingPluginsReporting {
    BuiltIn() { TestSupport::RegisterFakeEffect(); }
};

// The gain and a parameter are both moved before saving, so the restored effect proves that its
// state was applied and not just its defaults. The restored value must hold an instance of its
// own, and saving it again must give the same text.
TEST_F(BuiltIn, ASavedEffectComesBackWithItsState)
{
    CBuiltInPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPluginByID(TestSupport::kFakeEffectId));
    HeldFake(value)->processor.gain = 0.5f;
    HeldFake(value)->processor.SetParamValue(2, 0.75);
    const std::string saved = Saved(value);

    CBuiltInPluginPropertyValue restored;
    EXPECT_TRUE(LoadText(restored, saved));
    ASSERT_NE(HeldFake(restored), nullptr);
    EXPECT_NE(HeldFake(restored), HeldFake(value));
    EXPECT_FLOAT_EQ(HeldFake(restored)->processor.gain, 0.5f);
    EXPECT_DOUBLE_EQ(HeldFake(restored)->processor.GetParamValue(2), 0.75);
    EXPECT_STREQ(restored.GetDisplayName(), "Fake Plug-in");
    EXPECT_EQ(Saved(restored), saved);
    mainThread.RunPending();
    EXPECT_TRUE(report.lines.empty());
}

// The state of an effect that cannot be created is held as stored text, so a project survives
// being opened and saved without it.
TEST_F(BuiltIn, AnUnknownEffectKeepsItsStateByteForByteAndIsReportedOnce)
{
    // This text has no ioMap element, which a save adds. Saves are therefore compared with each
    // other, and the stored parts are searched for one by one.
    const std::string stored = "<Root oversamplingRatio=\"1\" oversamplingQuality=\"1\" infiniteTail=\"0\" latency=\"-1\" "
                               "type=\"Builtin\" pluginID=\"{NOT-REGISTERED}\" savedState=\"1\" "
                               "cGx1Z2lue05PVC1SRUdJU1RFUkVEfQ=\"&lt;Root a=&quot;1&quot; b=&quot;x y&quot;/&gt;\" "
                               "pluginName=\"Gone Verb\"/>";
    CBuiltInPluginPropertyValue value;
    LoadText(value, stored);
    EXPECT_EQ(HeldFake(value), nullptr);
    EXPECT_STREQ(value.GetDisplayName(), "Gone Verb");

    // A second load and save starts from a value that never held the effect, so losses that build
    // up over rounds would show.
    CBuiltInPluginPropertyValue again;
    LoadText(again, Saved(value));
    EXPECT_EQ(Saved(again), Saved(value));
    const std::string saved = Saved(value);
    EXPECT_NE(saved.find("pluginID=\"{NOT-REGISTERED}\""), std::string::npos);
    EXPECT_NE(saved.find("savedState=\"1\""), std::string::npos);
    EXPECT_NE(saved.find("cGx1Z2lue05PVC1SRUdJU1RFUkVEfQ=\"&lt;Root a=&quot;1&quot; b=&quot;x y&quot;/&gt;\""), std::string::npos)
        << saved;
    mainThread.RunPending();
    // Two values failed to load the same effect, yet it makes one line and the report is shown
    // once.
    EXPECT_EQ(report.lines, (std::vector<std::string>{"Gone Verb"}));
    EXPECT_EQ(report.shows, 1);
}

// The effect is told when two conditions meet: the metadata item is 1 and the load context is
// "Preset". The other cases drop one condition at a time, by a value of 0, by another context, or
// by having no item at all.
TEST_F(BuiltIn, OnlyAPresetLoadedWhileTheHostLocksTheControllersTellsTheEffect)
{
    CBuiltInPluginPropertyValue source;
    ASSERT_TRUE(source.LoadPluginByID(TestSupport::kFakeEffectId));
    Serialization::CXmlDataObject saved("Root", Serialization::CXmlDataObject::eAttributeMode);
    ASSERT_TRUE(source.Serialize(saved));
    char* text = nullptr;
    ASSERT_TRUE(saved.SaveToText(text));
    const std::string stored = text;
    delete[] text;

    struct Case {
        double locked; // < 0: no such metadata item
        const char* context;
        const char* seen;
    };
    for (const Case c :
         {Case{1.0, "Preset", "true"}, Case{0.0, "Preset", ""}, Case{1.0, "State", ""}, Case{-1.0, "Preset", ""}}) {
        DataModel::Objects::CMTSharedMetadata metadata;
        if (c.locked >= 0.0)
            metadata.AddParam("host_controller_locked",
                              DataModel::Objects::CParamInfo(DataModel::Objects::kParamBoolean, "locked", nullptr, nullptr,
                                                             nullptr, 0.0, 1.0, c.locked));
        CBuiltInPluginPropertyValue value;
        // The metadata is connected before the effect is loaded and the text read, so the lock can
        // be looked up when DeSerialize runs.
        value.ConnectMetadata(metadata);
        ASSERT_TRUE(value.LoadPluginByID(TestSupport::kFakeEffectId));
        Containers::CNamedAttributes context;
        context.SetValue("ApplicativeContext", c.context);
        Serialization::CXmlDataObject document("Root", Serialization::CXmlDataObject::eAttributeMode);
        ASSERT_TRUE(document.LoadFromText(stored.c_str()));
        // The document is given a pointer to the context, which is declared first and so outlives
        // it.
        document.SetContext(&context);
        EXPECT_TRUE(value.DeSerialize(document));
        EXPECT_EQ(HeldFake(value)->seenHostLock, c.seen) << c.locked << " " << c.context;
        // The clone is taken while the metadata is still connected and is destroyed at the end of
        // the pass, before the original and the metadata. Taking and dropping a copy must not
        // upset the disconnect that follows.
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(value.Clone());
        value.DisconnectMetadata(metadata);
    }
}

// No effect is registered under "X", but the id is kept and forms the end of the id text.
TEST_F(BuiltIn, IdTextAndRegistryFactories)
{
    CBuiltInPluginPropertyValue value;
    value.LoadPluginByID("X");
    EXPECT_STREQ(value.GetIdText(), "{3E2902C6-FFDD-448D-8848-B2BE23C77690}-X");
    // The factory returns an untyped pointer to the requested interface. It has to be cast to that
    // same interface before the delete, and the caller owns the object.
    void* created =
        Runtime::CreateObject(CBuiltInPluginPropertyValue::ClassId, Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId);
    ASSERT_NE(created, nullptr);
    delete static_cast<Audio::PluginHost::IAudioPluginPropertyValue*>(created);
}

} // namespace
