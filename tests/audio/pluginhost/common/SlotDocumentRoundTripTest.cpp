// Slot documents of the file formats read and written back without a change: what is written
// once is what every later read and write gives again, byte for byte, and a document that names
// nothing gains nothing (no path, no empty state).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "framework/core/serialization/CXmlDataObject.h"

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

TEST(SlotDocumentRoundTrip, AVST2SlotWithoutAPathIsWrittenBackWithoutOne)
{
    for (const char* document : {"<Slot/>", "<Slot type=\"vst\"/>", "<Slot pluginID=\"0\" savedState=\"false\"/>"})
        ExpectStableRoundTrip<VSTHost::CVSTPluginPropertyValue>(document, ".so");
}

TEST(SlotDocumentRoundTrip, AVST3SlotWithoutAStateGainsNone)
{
    for (const char* document : {"<Slot/>", "<Slot type=\"vst3\"/>", "<Slot type=\"vst3\" path=\"\" savedState=\"false\"/>"})
        ExpectStableRoundTrip<VST3Host::CVST3PluginPropertyValue>(document, "savedState=\"true\"");
}

} // namespace
} // namespace Vesk::Audio::PluginHost
