/*
 * Turns a product entry into an AAX effect in the host's collection. RegisterPlugin wraps
 * Register, which creates the plug-in's core to read its process information, lets CDescriber fill
 * in the effect and adds it to the collection once that has succeeded. CDescriber adds a component
 * for each accepted pair of configuration and stem-format variant: ConfigurationsToDescribe picks
 * the configurations, while SupportsVariant and the host's answer on advanced formats filter the
 * variants. A host call wrapped in Check reports its failure and carries on, so only the errors
 * that are returned explicitly stop the registration.
 */
#include "plugins/aax/AAXPluginDescribe.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include <memory>

#include "audio/plugin/PluginIdentifiers.h"
#include "framework/core/system/CDirectoryWalker.h"
#include "framework/graphics/TextAbbreviation.h"
#include "plugins/aax/CAAXContext.h"
#include "plugins/aax/CAAXPluginAlgo.h"
#include "plugins/aax/CAAXPluginGUI.h"
#include "plugins/aax/CAAXPluginParameters.h"

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;
namespace DSP = Vesk::Audio::DSP;

namespace {

constexpr const char* kSourceName = "AAXPluginDescribe";
constexpr uint32_t kNone = Aax::kStemFormatNone;
constexpr int kLastTableChannels = 64;

// Stem formats by channel count (rows 0 to 16, then 25, 36, 49, 64), four variants each.
struct CStemRow {
    int channels;
    uint32_t variants[kVariantCount];
};
// The column is the variant number and kNone marks a variant that the width lacks. Column 0 is
// filled in each row, so a width is usable at all exactly when it has a row. The low 16 bits of
// each code repeat the row's channel count, which is a quick check when adding one.
constexpr CStemRow kStemTable[] = {
    {0, {0xFF9C0000, kNone, kNone, kNone}},
    {1, {0x00000001, kNone, kNone, kNone}},
    {2, {0x00010002, kNone, kNone, kNone}},
    {3, {0x00020003, kNone, kNone, kNone}},
    {4, {0x00040004, 0x00030004, 0x000E0004, kNone}},
    {5, {0x00050005, kNone, kNone, kNone}},
    {6, {0x00060006, 0x00070006, kNone, kNone}},
    {7, {0x00080007, 0x00090007, 0x000B0007, 0x00150007}},
    {8, {0x000A0008, 0x000C0008, 0x00160008, kNone}},
    {9, {0x00140009, 0x00120009, 0x00170009, kNone}},
    {10, {0x000D000A, 0x0018000A, kNone, kNone}},
    {11, {0x0019000B, kNone, kNone, kNone}},
    {12, {0x001A000C, kNone, kNone, kNone}},
    {13, {0x0023000D, 0x001B000D, kNone, kNone}},
    {14, {0x0024000E, 0x001C000E, kNone, kNone}},
    {15, {0x001D000F, kNone, kNone, kNone}},
    {16, {0x00130010, 0x001E0010, kNone, kNone}},
    {25, {0x001F0019, kNone, kNone, kNone}},
    {36, {0x00200024, kNone, kNone, kNone}},
    {49, {0x00210031, kNone, kNone, kNone}},
    {kLastTableChannels, {0x00220040, kNone, kNone, kNone}},
};

// Indexed by the entry's categoryIndex, so the order matters and new values belong at the end.
// Several indices share a value, and 0 stands where an index has no bit.
constexpr uint32_t kCategoryBits[] = {0x2000, 0x800, 0, 0, 2, 1, 0x2000, 0x40, 0x10, 8, 0x20, 0, 0x800};

// Properties of the effect and of its components.
constexpr uint32_t kPropertySideChain = 116;
constexpr uint32_t kPropertyOption308 = 308;
constexpr uint32_t kPropertyOption309 = 309;
constexpr uint32_t kPropertyManufacturer = 11;
constexpr uint32_t kPropertyProduct = 12;
constexpr uint32_t kPropertyNativeId = 13;
constexpr uint32_t kPropertyAudioSuiteId = 14;
constexpr uint32_t kPropertyCanBypass = 60;
constexpr uint32_t kPropertyInputStem = 51;
constexpr uint32_t kPropertyOutputStem = 52;
// Keeps the AudioSuite IDs apart from the native ones as long as component numbers stay below
// 1000. The highest number is 4 * d - 1 for d configurations, so that holds up to 250 of them.
constexpr int kAudioSuiteOffset = 1000;
// One bit for each of the 16 MIDI channels.
constexpr uint32_t kAllChannels = 0xFFFF;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Text that already fits is returned unchanged; the length is counted in bytes.
std::string Shorten(const std::string& text, int length)
{
    return static_cast<int>(text.size()) <= length ? text : Vesk::Graphics::Abbreviate(text, length, true);
}

// Does not check the index: callers make sure that the bus exists.
int BusChannels(const Vesk::Containers::IConstVector<DSP::IBusInfo>& buses, int index)
{
    return buses.GetAt(index).GetChannelsCount();
}

// Lives only for the duration of one Register call and keeps a reference to the entry, which must
// outlive it. The services pointer may be null, in which case failures go unreported.
class CDescriber {
public:
    CDescriber(const CAAXProductEntry& entry, Aax::IAaxHostServices* services, bool advanced)
        : m_entry(entry), m_services(services), m_advanced(advanced)
    {
    }

    Aax::Result DescribeEffect(const DSP::IProcessInfo& info, Aax::IAaxEffectDescriptor& effect,
                               const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            Check(effect.AddName(name.c_str()), __LINE__);
        Check(effect.AddProcPtr(&CAAXPluginParameters::Create, Aax::ProcKind::kEffectParameters), __LINE__);
        Check(effect.AddProcPtr(&CAAXPluginGUI::Create, Aax::ProcKind::kEffectGUI), __LINE__);
        SetEffectProperties(info, effect);
        AddPageTables(effect);
        if (effect.NewComponentDescriptor() == nullptr)
            return Aax::kErrorNullObject;
        // Empty when the plug-in has configurations but none of them has a stem format in variant
        // 0; the effect is then refused.
        const std::vector<int> configurations = ConfigurationsToDescribe(info);
        if (configurations.empty())
            return Aax::kErrorUnsupported;
        // The stride between variants in the component number v * d + k. As k is below d, no two
        // pairs share a number: with three configurations, k = 1 and v = 2 give 7.
        const int d = std::max(1, info.GetIOConfigurations().GetCount());
        Aax::Result result = Aax::kSuccess;
        for (int k : configurations) {
            const DSP::IIOConfiguration& configuration = ConfigurationAt(info, k);
            for (int v = 0; v < kVariantCount; ++v) {
                // Without the host's consent to advanced formats, a variant that uses one anywhere
                // is left out while the configuration's other variants are still described.
                if (!SupportsVariant(configuration, v) || (!m_advanced && UsesAdvancedFormat(configuration, v)))
                    continue;
                Aax::IAaxComponentDescriptor* component = effect.NewComponentDescriptor();
                if (component == nullptr)
                    return Aax::kErrorNullObject;
                DescribeComponent(configuration, *component, v * d + k, v);
                result = effect.AddComponent(component);
                Check(result, __LINE__);
            }
        }
        return result;
    }

    // Callers pass __LINE__, so the report names the place of the failed call. It never interrupts
    // the description; a caller that has to stop tests the result itself.
    void Check(Aax::Result result, int line, const char* text = "err == AAX_SUCCESS")
    {
        if (result != Aax::kSuccess && m_services != nullptr)
            m_services->HandleAssertFailure(kSourceName, line, text);
    }

private:
    void SetEffectProperties(const DSP::IProcessInfo& info, Aax::IAaxEffectDescriptor& effect)
    {
        Aax::IAaxPropertyMap* properties = effect.NewPropertyMap();
        if (properties == nullptr) {
            Check(Aax::kErrorNullObject, __LINE__, "properties");
            return;
        }
        bool sideChain = false;
        // At least one round, because without configurations ConfigurationAt(info, 0) returns the
        // process information itself.
        const int count = std::max(1, info.GetIOConfigurations().GetCount());
        // One configuration with a second input bus is enough to mark the whole effect, whether or
        // not that configuration is described later.
        for (int k = 0; k < count; ++k)
            sideChain = sideChain || ConfigurationAt(info, k).GetInputBusses().GetCount() > 1;
        Check(properties->AddProperty(kPropertySideChain, sideChain ? 1 : 0), __LINE__);
        Check(properties->AddProperty(kPropertyOption308, 1), __LINE__);
        Check(properties->AddProperty(kPropertyOption309, 1), __LINE__);
        Check(effect.SetProperties(properties), __LINE__);
    }

    void AddPageTables(Aax::IAaxEffectDescriptor& effect)
    {
        if (m_entry.dataFolder.empty())
            return;
        const std::string folder = m_entry.dataFolder + "/PageTables";
        std::error_code error;
        // Page tables are optional: a missing folder is no error, and the error_code overload
        // keeps the test from throwing.
        if (!std::filesystem::is_directory(folder, error))
            return;
        Check(effect.AddResourceInfo(Aax::kResourcePageTableFolder, folder.c_str()), __LINE__);
        Vesk::System::CDirectoryWalker walker(folder.c_str());
        for (walker.First(); !walker.IsEnd(); walker.Next()) {
            const std::filesystem::path path = std::filesystem::path(folder) / walker.GetValue();
            // The table goes in under its bare file name, as the folder was registered above. The
            // extension must match exactly, so a file ending in .XML is passed over.
            if (path.extension() == ".xml" && std::filesystem::is_regular_file(path, error))
                Check(effect.AddResourceInfo(Aax::kResourcePageTable, path.filename().c_str()), __LINE__);
        }
    }

    // Whether one of the variant's stem formats needs the advanced feature: the input and output
    // formats, and every output bus's (a bus as wide as the first uses the variant, others 0).
    static bool UsesAdvancedFormat(const DSP::IIOConfiguration& configuration, int v)
    {
        const CChannelKey key = ChannelKeyOf(configuration);
        if (IsAdvancedStemFormat(StemFormatFor(key.inputs, v)) || IsAdvancedStemFormat(StemFormatFor(key.outputs, v)))
            return true;
        const auto& buses = configuration.GetOutputBusses();
        for (int b = 0; b < buses.GetCount(); ++b)
            if (IsAdvancedStemFormat(BusStemFormat(configuration, b, v)))
                return true;
        return false;
    }

    // Gives the variant only to buses as wide as the first. With outputs of 7 and 8 channels and v
    // = 1, the first gets 0x00090007 and the second falls back to variant 0, 0x000A0008. Needs at
    // least one output bus.
    static uint32_t BusStemFormat(const DSP::IIOConfiguration& configuration, int bus, int v)
    {
        const auto& buses = configuration.GetOutputBusses();
        const int channels = BusChannels(buses, bus);
        return StemFormatFor(channels, channels == BusChannels(buses, 0) ? v : 0);
    }

    void DescribeComponent(const DSP::IIOConfiguration& configuration, Aax::IAaxComponentDescriptor& component, int n, int v)
    {
        Check(component.AddDataInPort(kFieldMasterBypass, 4), __LINE__);
        Check(component.AddDataInPort(kFieldAlgorithm, 8), __LINE__);
        Check(component.AddAudioIn(kFieldInputs), __LINE__);
        Check(component.AddAudioOut(kFieldOutputs), __LINE__);
        Check(component.AddAudioBufferLength(kFieldBufferLength), __LINE__);
        // A second input bus is the side chain; the first is the main input.
        if (configuration.GetInputBusses().GetCount() > 1)
            Check(component.AddSideChainIn(kFieldSideChain), __LINE__);
        const auto& buses = configuration.GetOutputBusses();
        // Starts at 1, since bus 0 is the main output and is described by the output stem property
        // below.
        for (int b = 1; b < buses.GetCount(); ++b)
            Check(component.AddAuxOutputStem(0, BusStemFormat(configuration, b, v), buses.GetAt(b).GetName()), __LINE__);
        const std::string product = m_entry.productInfo().GetName();
        Check(component.AddMidiNode(kFieldMIDIInput, Aax::MidiNodeKind::kLocalInput, product.c_str(), kAllChannels), __LINE__);
        const std::string output = product + " Out";
        Check(component.AddMidiNode(kFieldMIDIOutput, Aax::MidiNodeKind::kLocalOutput, output.c_str(), kAllChannels), __LINE__);
        Aax::IAaxPropertyMap* properties = component.NewPropertyMap();
        if (properties == nullptr) {
            Check(Aax::kErrorNullObject, __LINE__, "properties");
            return;
        }
        const CChannelKey key = ChannelKeyOf(configuration);
        const CChannelKey normalised = NormalisedKeyOf(configuration);
        const bool inBuses = configuration.GetInputBusses().GetCount() > 0;
        const bool outBuses = buses.GetCount() > 0;
        Check(properties->AddProperty(kPropertyManufacturer, kManufacturerId), __LINE__);
        Check(properties->AddProperty(kPropertyProduct, static_cast<uint32_t>(Vesk::Audio::Plugin::Identifiers::kProductCode)),
              __LINE__);
        Check(properties->AddProperty(kPropertyCanBypass, 1), __LINE__);
        // A side that has buses takes the width of its first one; a side without takes the
        // normalised width. An instrument with no input channels and one stereo output bus is thus
        // declared as stereo in and stereo out, with 0x00010002 on both sides in variant 0.
        Check(properties->AddProperty(kPropertyInputStem, StemFormatFor(inBuses ? key.inputs : normalised.inputs, v)), __LINE__);
        Check(properties->AddProperty(kPropertyOutputStem, StemFormatFor(outBuses ? key.outputs : normalised.outputs, v)),
              __LINE__);
        // Both IDs derive from the component number: 7 gives the characters "0007" here and "1007"
        // for AudioSuite. A change in the number or order of the plug-in's configurations
        // therefore changes the IDs.
        Check(properties->AddProperty(kPropertyNativeId, FourCharCodeOf(n)), __LINE__);
        Check(properties->AddProperty(kPropertyAudioSuiteId, FourCharCodeOf(n + kAudioSuiteOffset)), __LINE__);
        // Comes last because it hands over the finished property map along with the processing
        // callback.
        Check(component.AddProcessProc(&CAAXPluginAlgo::ProcessProc, properties), __LINE__);
    }

    const CAAXProductEntry& m_entry;
    Aax::IAaxHostServices* m_services;
    bool m_advanced;
};

// A host without a description host, or one that does not know the feature, counts as a refusal,
// which leaves the basic stem formats.
bool AskAdvancedFeature(Aax::IAaxCollection& collection)
{
    Aax::IAaxDescriptionHost* host = collection.GetDescriptionHost();
    if (host == nullptr)
        return false;
    Aax::IAaxFeatureInfo* feature = host->AcquireFeatureInfo(kAdvancedStemFormatsFeature);
    if (feature == nullptr)
        return false;
    // Read before Release, after which the feature object must not be used.
    const bool granted = feature->IsSupported();
    feature->Release();
    return granted;
}

Aax::Result Register(Aax::IAaxCollection& collection, const CAAXProductEntry& entry, Aax::IAaxHostServices* services)
{
    const bool advanced = AskAdvancedFeature(collection);
    Aax::IAaxEffectDescriptor* effect = collection.NewDescriptor();
    if (effect == nullptr)
        return Aax::kErrorNullObject;
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record = entry.makeRecord();
    // The record hands over raw pointers. Taking both at once means that each return below, and an
    // exception too, frees them. The GUI is not needed for the description and is merely
    // destroyed.
    std::unique_ptr<DSP::IFilter> core(record.dspCore);
    std::unique_ptr<Vesk::Audio::Plugin::ICustomPluginGUI> gui(record.customGUI);
    if (core == nullptr)
        return Aax::kErrorNullObject;
    const DSP::IConstFilterProductInfo& product = entry.productInfo();
    CDescriber describer(entry, services, advanced);
    describer.Check(effect->AddCategory(CategoryBits(entry.categoryIndex)), __LINE__);
    const std::vector<std::string> names = BuildNameList(product.GetName(), product.GetShortName());
    const Aax::Result result = describer.DescribeEffect(core->GetProcessInfo(), *effect, names);
    // The process information belongs to the core, so the core may go only now. The product
    // information used below comes from the entry and stays valid.
    core.reset();
    // A failed description returns here, before the collection has received the effect or any
    // package data.
    if (result != Aax::kSuccess)
        return result;
    // Built from the entry's moduleFileName, so another file name makes it a different effect to
    // the host.
    const std::string effectId = std::string(kEffectIdPrefix) + "." + entry.moduleFileName;
    describer.Check(collection.AddEffect(effectId.c_str(), effect), __LINE__, "result == AAX_SUCCESS");
    describer.Check(collection.SetManufacturerName(product.GetVendor()), __LINE__);
    for (const std::string& name : names)
        describer.Check(collection.AddPackageName(name.c_str()), __LINE__);
    describer.Check(collection.SetPackageVersion(1), __LINE__);
    return result;
}

} // namespace

// Packs the last four decimal digits as ASCII, first digit in the highest byte: 7 becomes "0007",
// or 0x30303037. 12345 becomes "2345", so codes repeat after 10000 numbers. Expects a number that
// is not negative.
uint32_t FourCharCodeOf(int number)
{
    std::string digits = std::to_string(number);
    if (digits.size() > 4)
        digits = digits.substr(digits.size() - 4);
    digits.insert(0, 4 - digits.size(), '0');
    return (static_cast<uint32_t>(static_cast<unsigned char>(digits[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(digits[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(digits[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(digits[3]));
}

// Returns kNone alike for a variant out of range, a width without a row such as 17 and an empty
// cell, so callers need just one test.
uint32_t StemFormatFor(int channels, int variant)
{
    if (variant < 0 || variant >= kVariantCount)
        return kNone;
    for (const CStemRow& row : kStemTable)
        if (row.channels == channels)
            return row.variants[variant];
    return kNone;
}

// Compares the whole code, so its upper 16 bits decide before the channel count in the lower ones.
bool IsAdvancedStemFormat(uint32_t stemFormat)
{
    return stemFormat > Aax::kLastBasicStemFormat;
}

// An index outside the table gives 0, the same as an index without a bit.
uint32_t CategoryBits(int index)
{
    constexpr int count = static_cast<int>(sizeof kCategoryBits / sizeof kCategoryBits[0]);
    return index >= 0 && index < count ? kCategoryBits[index] : 0;
}

// Returns five names from longest to shortest, which DescribeEffect and Register both pass to the
// host in this order. The last four all shorten the same brief name, each from its full text and
// not from the previous result.
std::vector<std::string> BuildNameList(const std::string& name, const std::string& shortName)
{
    std::string full = name;
    // The forms with a leading space must go first. Otherwise "Comp (Mono)" would become "Comp  M"
    // with two spaces, and "Comp (Stereo)" would keep a space at its end. The later forms catch
    // names such as "Comp(Mono)", which becomes "Comp M".
    ReplaceAll(full, " (Stereo)", "");
    ReplaceAll(full, " (Mono)", " M");
    ReplaceAll(full, " (Dual)", " Dual");
    ReplaceAll(full, "(Stereo)", "");
    ReplaceAll(full, "(Mono)", " M");
    ReplaceAll(full, "(Dual)", " Dual");
    std::string brief = shortName;
    ReplaceAll(brief, " (Stereo)", "");
    // Unlike the full name, the brief one drops the mono mark altogether, while dual stays visible
    // in both.
    ReplaceAll(brief, " (Mono)", "");
    ReplaceAll(brief, " (Dual)", " Dual");
    ReplaceAll(brief, "(Stereo)", "");
    ReplaceAll(brief, "(Mono)", "");
    ReplaceAll(brief, "(Dual)", " Dual");
    return {Shorten(full, 31), Shorten(brief, 16), Shorten(brief, 12), Shorten(brief, 8), Shorten(brief, 4)};
}

// Only the first bus of a side counts, so a stereo input with a mono side chain has 2 inputs. A
// side without buses falls back to its plain channel count, which may be 0.
CChannelKey ChannelKeyOf(const DSP::IIOConfiguration& configuration)
{
    const auto& in = configuration.GetInputBusses();
    const auto& out = configuration.GetOutputBusses();
    return {in.GetCount() > 0 ? BusChannels(in, 0) : configuration.GetInputs().GetCount(),
            out.GetCount() > 0 ? BusChannels(out, 0) : configuration.GetOutputs().GetCount()};
}

// Fills an empty side from the other one: 0 in and 6 out become 6 and 6.
CChannelKey NormalisedKeyOf(const DSP::IIOConfiguration& configuration)
{
    CChannelKey key = ChannelKeyOf(configuration);
    // Must be tested first: the copies below would leave 0 on both sides. Stereo is the default
    // here.
    if (key.inputs == 0 && key.outputs == 0)
        return {2, 2};
    if (key.inputs == 0)
        key.inputs = key.outputs;
    if (key.outputs == 0)
        key.outputs = key.inputs;
    return key;
}

// An index out of range yields the process information itself, which is also a configuration.
// Callers can thus treat a plug-in without a configuration list as having one at index 0.
const DSP::IIOConfiguration& ConfigurationAt(const DSP::IProcessInfo& info, int index)
{
    const auto& configurations = info.GetIOConfigurations();
    if (index >= 0 && index < configurations.GetCount())
        return configurations.GetAt(index);
    return info;
}

// Tells whether the widths that the buses need all have a stem format in this variant.
bool SupportsVariant(const DSP::IIOConfiguration& configuration, int variant)
{
    const auto& in = configuration.GetInputBusses();
    const auto& out = configuration.GetOutputBusses();
    // With no buses at all, the normalised widths are tested, the same ones that DescribeComponent
    // then declares.
    if (in.GetCount() == 0 && out.GetCount() == 0) {
        const CChannelKey key = NormalisedKeyOf(configuration);
        return StemFormatFor(key.inputs, variant) != kNone && StemFormatFor(key.outputs, variant) != kNone;
    }
    // Only the main input is tested; a side chain's width has no influence.
    if (in.GetCount() > 0 && StemFormatFor(BusChannels(in, 0), variant) == kNone)
        return false;
    // Each output bus must have the variant, whatever its width. Outputs of 6 and 2 channels pass
    // variant 0 but not variant 1, which two channels lack.
    for (int b = 0; b < out.GetCount(); ++b)
        if (StemFormatFor(BusChannels(out, b), variant) == kNone)
            return false;
    return true;
}

// Keeps one configuration for each pair of main input and output widths and returns their indices
// in order of the widths, inputs first. The indices still refer to the plug-in's own list, so
// component numbers do not depend on this order.
std::vector<int> ConfigurationsToDescribe(const DSP::IProcessInfo& info)
{
    const auto& configurations = info.GetIOConfigurations();
    // Index 0 stands for the process information, as ConfigurationAt resolves it.
    if (configurations.GetCount() == 0)
        return {0};
    // The kept configuration of each key; std::map walks the keys in ascending order.
    std::map<std::pair<int, int>, int> kept;
    for (int k = 0; k < configurations.GetCount(); ++k) {
        const DSP::IIOConfiguration& candidate = configurations.GetAt(k);
        // Tested before the key is entered, so an unusable configuration cannot take the place of
        // a usable one.
        if (!SupportsVariant(candidate, 0))
            continue;
        const CChannelKey key = ChannelKeyOf(candidate);
        auto [at, inserted] = kept.emplace(std::make_pair(key.inputs, key.outputs), k);
        if (inserted)
            continue;
        const DSP::IIOConfiguration& current = configurations.GetAt(at->second);
        const bool candidateSide = candidate.GetInputBusses().GetCount() > 1;
        const bool currentSide = current.GetInputBusses().GetCount() > 1;
        // A side chain wins first, then the larger number of output buses; on a full tie the
        // earlier one stays. Take three stereo configurations with input and output bus counts
        // 1/1, 1/2 and 2/1: index 1 replaces 0 for its extra output, then index 2 replaces 1 for
        // its side chain.
        if ((candidateSide && !currentSide) ||
            (candidateSide == currentSide && candidate.GetOutputBusses().GetCount() > current.GetOutputBusses().GetCount()))
            at->second = k;
    }
    std::vector<int> list;
    for (const auto& item : kept)
        list.push_back(item.second);
    return list;
}

// The boundary for exceptions: as the function is noexcept, one that got past these handlers would
// end the host process. Each is printed to stderr and turned into kErrorUnknownException, while
// ordinary failures keep the code that Register returned.
Aax::Result RegisterPlugin(Aax::IAaxCollection& collection, const CAAXProductEntry& entry,
                           Aax::IAaxHostServices* services) noexcept
{
    try {
        return Register(collection, entry, services);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "AAXRegisterPlugin exception caught: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "AAXRegisterPlugin exception caught: unknown\n");
    }
    return Aax::kErrorUnknownException;
}

} // namespace VeskExt::AAXPlugin
