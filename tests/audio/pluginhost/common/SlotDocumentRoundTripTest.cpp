// Slot documents of the file formats read and written back without a change: what is written
// once is what every later read and write gives again, byte for byte, and a document that names
// nothing gains nothing (no path, no empty state).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/CPluginDescriptionDocument.h"
#include "audio/pluginhost/common/PlugDataLoader.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::PluginHost {
namespace {

// The document a fresh value of type Value writes after reading text; "<unread>" when the text
// does not parse.
template <typename Value>
std::string ReadAndWrite(const std::string& text)
{
    Serialization::CXmlDataObject read;
    if (!read.LoadFromText(text.c_str()))
        return "<unread>";
    Value value;
    (void)value.DeSerialize(read);
    Serialization::CXmlDataObject written("Slot");
    (void)value.Serialize(written);
    char* saved = nullptr;
    (void)written.SaveToText(saved);
    std::unique_ptr<char[]> held(saved);
    return saved != nullptr ? saved : "";
}

template <typename Value>
void ExpectStableRoundTrip(const std::string& document, const char* unwanted)
{
    SCOPED_TRACE(document);
    const std::string once = ReadAndWrite<Value>(document);
    EXPECT_EQ(ReadAndWrite<Value>(once), once);
    EXPECT_EQ(once.find(unwanted), std::string::npos) << once;
}

// A path without a file name ("a/", "a\", "/x/") names no plug-in either: not "a/.so", not a
// plug-in named ".so".
TEST(SlotDocumentRoundTrip, AVST2SlotWithoutAPathOrAFileNameIsWrittenBackWithoutOne)
{
    for (const char* document :
         {"<Slot/>", "<Slot type=\"vst\"/>", "<Slot pluginID=\"0\" savedState=\"false\"/>", "<Slot type=\"vst\" path=\"a/\"/>",
          "<Slot type=\"vst\" path=\"a\\\"/>", "<Slot type=\"vst\" path=\"/x/\"/>"})
        ExpectStableRoundTrip<VSTHost::CVSTPluginPropertyValue>(document, ".so");
}

TEST(SlotDocumentRoundTrip, AVST3SlotWithoutAStateGainsNone)
{
    for (const char* document : {"<Slot/>", "<Slot type=\"vst3\"/>", "<Slot type=\"vst3\" path=\"\" savedState=\"false\"/>"})
        ExpectStableRoundTrip<VST3Host::CVST3PluginPropertyValue>(document, "savedState=\"true\"");
}

// The scanner describes plug-ins it did not load: such a description has no state, and what reads
// back from it must write and read back again as the plug-in it names (the menus list only what
// reads back).
TEST(SlotDocumentRoundTrip, ADescriptionOfAPluginWithoutAStateLoadsBack)
{
    TestSupport::CTempFolder tree;
    VSTHost::CVSTPluginPropertyValue vst;
    vst.SetIdentity(tree.Sub("Gone.so"), 1234, "Gone");
    VST3Host::CVST3PluginPropertyValue vst3;
    vst3.SetDescription(tree.Sub("Gone.vst3"), Steinberg::MakeIid(1, 2, 3, 4), "Gone");
    AUHost::CAUPluginPropertyValue au;
    au.SetIdentity({1, 2, 3}, "Gone");
    const IAudioPluginPropertyValue* values[] = {&vst, &vst3, &au};
    const std::string file = tree.Sub("description.plgnfo");
    for (const IAudioPluginPropertyValue* value : values) {
        // A value read stays connected to its reader's preferences: the readers outlive it.
        std::vector<std::unique_ptr<CCloningPluginPropertyValueFactory>> readers;
        std::unique_ptr<IAudioPluginPropertyValue> described;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            CPluginDescriptionDocument writer(tree.GetPath().c_str(), nullptr);
            ASSERT_TRUE(writer.Export(described != nullptr ? *described : *value, file.c_str()));
            PlugDataLoader loader(tree.GetPath().c_str());
            readers.emplace_back(loader.LoadDescription(file.c_str()));
            const CCloningPluginPropertyValueFactory* read = readers.back().get();
            ASSERT_NE(read, nullptr) << TestSupport::CTempFolder::ReadFile(file);
            EXPECT_STREQ(read->GetName(), "Gone");
            EXPECT_STREQ(read->GetIdText(), value->GetIdText());
            described.reset(static_cast<IAudioPluginPropertyValue*>(
                read->GetSlotValue().Clone()->QueryInterface(IAudioPluginPropertyValue::InterfaceId)));
        }
    }
}

} // namespace
} // namespace Vesk::Audio::PluginHost
