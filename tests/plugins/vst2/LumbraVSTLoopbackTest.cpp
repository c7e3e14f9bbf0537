// The plug-in modules as a host sees them: loaded from the build tree by our own VST 2 host.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/plugin/PluginIdentifiers.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/VSTExtension.h"
#include "tests/fixtures/Vst2TestProduct/Vst2TestProductHooks.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CPumpedInvoker.h"

namespace VeskExt::VSTPlugin {
namespace {

using namespace Vesk::Platform::Vst2;
using Vesk::Audio::VSTHost::CVSTPluginAdapter;
using Vesk::Audio::VSTHost::kTarnwickExtensionsId;

// The build passes in both folders. The product module is tested as it is; the test module also
// exports hooks through which a test can replace its timers and main thread.
const std::string kProductModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";
const std::string kTestModule = std::string(LUMBRA_VST2_FIXTURES) + "/LumbraVSTTest.so";

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Reads a name the way a careful host would, without relying on the plug-in to terminate it.
std::string ParamName(AEffect* effect, int32_t index)
{
    char text[64];
    // The filler makes a missing terminator visible: "Gain" written without its NUL would come
    // back followed by x's and fail the comparison.
    std::memset(text, 'x', sizeof text);
    Dispatch(effect, effGetParamName, index, 0, text);
    return std::string(text, strnlen(text, sizeof text));
}

TEST(LumbraVSTLoopbackTest, TheProductModuleLoadsAsOneEffectWithTheProductCode)
{
    std::string failure;
    auto adapter = CVSTPluginAdapter::Create(kProductModule.c_str(), 0, &failure);
    ASSERT_NE(adapter, nullptr) << failure;
    EXPECT_EQ(adapter->GetUniqueID(), Vesk::Audio::Plugin::Identifiers::kProductCode);
    EXPECT_EQ(adapter->GetExtensionLevel(), 2);
    EXPECT_NE(adapter->GetEditor(), nullptr);
    AEffect* effect = adapter->GetEffect();
    EXPECT_NE(effect->flags & effFlagsProgramChunks, 0);
    EXPECT_EQ(ParamName(effect, 0), "Bypass");
    // The host's number for version "1.41", as the mapping in the plug-in's own test has it.
    EXPECT_EQ(Dispatch(effect, effGetVendorVersion), 1410);
    EXPECT_STREQ(adapter->GetProductInfo().GetVendor(), "Tarnwick Audio");
}

TEST(LumbraVSTLoopbackTest, TheProductHasAnEditorWithARectangleAndViewAsConfiguration)
{
    auto adapter = CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
    ASSERT_NE(adapter, nullptr);
    AEffect* effect = adapter->GetEffect();
    // The plug-in fills in a pointer to a rectangle it owns, so the caller passes the address of a
    // pointer and does not free the result.
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    // The opposite of the test product, which has no interface and answers 0 to the same question.
    EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("hasCockosViewAsConfig")), 0xBEEF0000);
}

// The plug-in mixer's pins: four a side, two stereo pairs each. Before the host names an
// arrangement all four are in use (the layout with the side chain and the aux pair); a stereo
// arrangement each way leaves the second pairs inactive.
TEST(LumbraVSTLoopbackTest, TheProductPublishesThePlugInMixersStereoPairsAsPins)
{
    auto adapter = CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
    ASSERT_NE(adapter, nullptr);
    AEffect* effect = adapter->GetEffect();
    EXPECT_EQ(effect->numInputs, 4);
    EXPECT_EQ(effect->numOutputs, 4);
    // Writes one side's pins as text, three characters a pin: "a" or "i" for active or inactive,
    // then "s" or a blank for the stereo flag, then a blank. The first pin that is refused adds
    // "-" and ends the text.
    auto pins = [&](int32_t opcode) {
        std::string text;
        // Five pins are asked for where four are expected, so the closing "-" proves that the
        // fifth is refused.
        for (int32_t pin = 0; pin < 5; ++pin) {
            VstPinProperties properties{};
            if (Dispatch(effect, opcode, pin, 0, &properties) == 0) {
                text += "-";
                break;
            }
            text += (properties.flags & kVstPinIsActive) != 0 ? "a" : "i";
            text += (properties.flags & kVstPinIsStereo) != 0 ? "s " : "  ";
        }
        return text;
    };
    EXPECT_EQ(pins(effGetInputProperties), "as a  as a  -");
    EXPECT_EQ(pins(effGetOutputProperties), "as a  as a  -");
    VstSpeakerArrangement in{}, out{};
    in.type = out.type = kSpeakerArrStereo;
    in.numChannels = out.numChannels = 2;
    EXPECT_EQ(Dispatch(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
    // The second pair still answers, as the pin count is fixed, but both of its pins lose the
    // active flag and the first of them its stereo flag too.
    EXPECT_EQ(pins(effGetInputProperties), "as a  i  i  -");
    EXPECT_EQ(pins(effGetOutputProperties), "as a  i  i  -");
}

// The parameter of that name, -1 when there is none.
int32_t FindParam(AEffect* effect, const std::string& name)
{
    // The first match wins. Names are compared as the plug-in reports them, that is after it has
    // cut them to length.
    for (int32_t i = 0; i < effect->numParams; ++i)
        if (ParamName(effect, i) == name)
            return i;
    return -1;
}

// The factory presets the module finds at start are its programs, named as their files are; a
// host choosing a program gets the preset's values.
TEST(LumbraVSTLoopbackTest, TheFactoryPresetsAreTheProgramsAndAHostChoosingOneGetsItsValues)
{
    // The folder lies in the product's own data directory, as that is where the module looks for
    // presets. The process id keeps test runs going on at the same time out of each other's files.
    const std::string folder =
        std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST data/Presets/Loopback test " + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // Cleans up on every way out of the test, including the return a failed ASSERT makes. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    struct CRemove {
        std::string path;
        ~CRemove()
        {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } remove{folder};
    constexpr float kLow = 0.25f, kHigh = 0.75f;
    {
        // This instance writes the preset files and is gone at the end of the block. The one
        // created after it finds them when it starts.
        auto maker = CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
        ASSERT_NE(maker, nullptr);
        AEffect* effect = maker->GetEffect();
        const int32_t trim = FindParam(effect, "IN1 Trim");
        ASSERT_GE(trim, 0);
        for (const auto& [name, value] : {std::pair{"Trim Low", kLow}, std::pair{"Trim High", kHigh}}) {
            effect->setParameter(effect, trim, value);
            void* chunk = nullptr;
            // The chunk stays the plug-in's memory. It is used before the next effGetChunk, which
            // may replace it.
            const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &chunk);
            ASSERT_GT(size, 1);
            // The chunk is text ending in NUL, so it can be streamed as a string. The temporary
            // stream closes the file at the end of the statement, so the preset is complete on
            // disk before the next step.
            std::ofstream(folder + "/" + name + ".preset") << static_cast<const char*>(chunk);
        }
    }
    auto host = CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
    ASSERT_NE(host, nullptr);
    AEffect* effect = host->GetEffect();
    // At least two and not exactly two, as other presets may be installed beside these. For the
    // same reason the programs are looked up by name and not by a fixed index.
    ASSERT_GE(effect->numPrograms, 2);
    int32_t low = -1, high = -1;
    for (int32_t i = 0; i < effect->numPrograms; ++i) {
        char name[kVstMaxProgNameLen + 1] = {};
        ASSERT_EQ(Dispatch(effect, effGetProgramNameIndexed, i, 0, name), 1);
        low = std::string(name) == "Trim Low" ? i : low;
        high = std::string(name) == "Trim High" ? i : high;
    }
    ASSERT_TRUE(low >= 0 && high >= 0) << "the programs are named as the files";
    // The index one past the last program is refused, which tells a host where the list ends.
    char beyond[kVstMaxProgNameLen + 1] = {};
    EXPECT_EQ(Dispatch(effect, effGetProgramNameIndexed, effect->numPrograms, 0, beyond), 0);
    const int32_t trim = FindParam(effect, "IN1 Trim");
    // The two values differ, so the second choice has to change the parameter again and cannot
    // pass on what the first left behind.
    for (const auto& [index, value] : {std::pair{high, kHigh}, std::pair{low, kLow}}) {
        // The program number goes in the value argument; the index is unused.
        Dispatch(effect, effSetProgram, 0, index);
        EXPECT_EQ(Dispatch(effect, effGetProgram), index);
        // The value has been through the text of a preset file, so a small rounding difference is
        // allowed.
        EXPECT_NEAR(effect->getParameter(effect, trim), value, 1e-6);
        char current[kVstMaxProgNameLen + 1] = {};
        Dispatch(effect, effGetProgramName, 0, 0, current);
        EXPECT_STREQ(current, index == high ? "Trim High" : "Trim Low");
    }
}

// The module's three exports, each its own: both entry names give an effect, the scan entry
// without a scan to run answers at once.
TEST(LumbraVSTLoopbackTest, TheModuleExportsBothEntryNamesAndTheScanEntry)
{
    // RTLD_LOCAL keeps the module's symbols out of the global scope, which matters for a module
    // that exports a function called "main".
    void* module = dlopen(kTestModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name : {"VSTPluginMain", "main"}) {
        auto entry = reinterpret_cast<AEffect* (*)(HostCallback)>(dlsym(module, name));
        ASSERT_NE(entry, nullptr) << name;
        // dlsym also searches the libraries a module depends on, and the test program has a main
        // of its own. The file that holds the address shows that the entry is really the module's.
        Dl_info info{};
        ASSERT_NE(dladdr(reinterpret_cast<void*>(entry), &info), 0);
        EXPECT_NE(std::string(info.dli_fname).find("LumbraVSTTest.so"), std::string::npos) << name;
        AEffect* effect = entry(&CVSTPluginAdapter::HostCallback);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_EQ(effect->magic, kEffectMagic);
        // Each entry call creates an effect the caller has to close, so this one goes before the
        // next name is tried and before the module is unloaded.
        Dispatch(effect, effClose);
    }
    // Answers 0 to every request, the version question included. Without captures the lambda
    // converts to the plain function pointer the entry expects.
    auto refusing = [](AEffect*, int32_t, int32_t, VstIntPtr, void*, float) -> VstIntPtr { return 0; };
    auto entry = reinterpret_cast<AEffect* (*)(HostCallback)>(dlsym(module, "VSTPluginMain"));
    EXPECT_EQ(entry(refusing), nullptr) << "a host that gives no version gets no effect";
    auto scan = reinterpret_cast<int (*)(int, char**)>(dlsym(module, "PluginsScanExec"));
    ASSERT_NE(scan, nullptr);
    // Laid out as a real program's arguments are: writable text and a closing null pointer that
    // the count of 1 leaves out.
    char program[] = "LumbraVSTTest";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(scan(1, argv), 0);
    EXPECT_EQ(dlsym(module, "GetModuleProductEntry"), nullptr) << "only the entries are exported";
    dlclose(module);
}

// The test product's module with fake timers and a main thread of the test's own, set through its
// hook before our host creates the instance.
class CHostedTestProduct : public ::testing::Test {
protected:
    // The order matters: the module is opened first, its services are replaced next, and our host
    // creates the instance last. An instance created earlier would already have started with the
    // real timers and main thread.
    void SetUp() override
    {
        // Our host opens the same path later and gets this loaded copy, since the loader shares a
        // module between handles. That is why services set through this handle reach the host's
        // instance.
        m_module = dlopen(kTestModule.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << dlerror();
        auto hook =
            reinterpret_cast<Vesk::TestSupport::VST2::ServicesHook>(dlsym(m_module, Vesk::TestSupport::VST2::kServicesHookName));
        m_edit = reinterpret_cast<Vesk::TestSupport::VST2::EditHook>(dlsym(m_module, Vesk::TestSupport::VST2::kEditHookName));
        ASSERT_NE(hook, nullptr);
        ASSERT_NE(m_edit, nullptr);
        // The hook returns the address of an object inside the module, so the pointer is good
        // until dlclose.
        m_services = hook();
        m_services->timers = &timers;
        m_services->mainThread = &invoker;
        std::string failure;
        adapter = CVSTPluginAdapter::Create(kTestModule.c_str(), 0, &failure);
        ASSERT_NE(adapter, nullptr) << failure;
        effect = adapter->GetEffect();
    }

    // Runs after a failed SetUp too, hence the null checks. The instance goes first, then the work
    // it left queued is run while the module's code is still mapped. The module's services are
    // cleared because they point into this fixture, and the module is closed last.
    void TearDown() override
    {
        adapter.reset();
        (void)invoker.RunPending();
        if (m_services != nullptr)
            *m_services = {};
        if (m_module != nullptr)
            dlclose(m_module);
    }

    // Records what the host's parameter of index hears: "begin", "automate", "end".
    void Listen(int index)
    {
        // Adds three commands in the fixed order begin, automate, end, which StopListening relies
        // on to find them again. They are registered by reference, so each is held by a unique_ptr
        // and keeps its address when the vector grows.
        auto& param = adapter->GetVSTProcessor().GetHostParams().GetParam(index);
        m_commands.push_back(std::make_unique<Vesk::TestSupport::CFunctionCommand>([this] { heard.push_back("begin"); }));
        param.GetBeginCaptureEventProvider().AddListenerRef(*m_commands.back());
        m_commands.push_back(std::make_unique<Vesk::TestSupport::CFunctionCommand>([this] { heard.push_back("automate"); }));
        param.GetValueChangedEventProvider().AddListenerRef(*m_commands.back());
        m_commands.push_back(std::make_unique<Vesk::TestSupport::CFunctionCommand>([this] { heard.push_back("end"); }));
        param.GetEndCaptureEventProvider().AddListenerRef(*m_commands.back());
        m_listened.push_back(index);
    }
    void StopListening()
    {
        // The parameter listened to at position i owns the commands 3 * i to 3 * i + 2, so the
        // second one has 3, 4 and 5. A command must be removed from the provider it was added to.
        for (size_t i = 0; i < m_listened.size(); ++i) {
            auto& param = adapter->GetVSTProcessor().GetHostParams().GetParam(m_listened[i]);
            param.GetBeginCaptureEventProvider().RemoveListenerRef(*m_commands[3 * i]);
            param.GetValueChangedEventProvider().RemoveListenerRef(*m_commands[3 * i + 1]);
            param.GetEndCaptureEventProvider().RemoveListenerRef(*m_commands[3 * i + 2]);
        }
        m_listened.clear();
    }

    // Changes the parameter from inside the module, as the plug-in's own interface would, and not
    // through the host's setParameter. The value is in plain units, so 2.0 is half of the gain's
    // range.
    void Edit(int index, double value) { m_edit(effect, index, value); }

    // The module holds pointers to these two, and they are declared before the adapter so that
    // they would also outlive it in the order members are destroyed.
    Vesk::TestSupport::CFakeTimerProvider timers;
    Vesk::TestSupport::CPumpedInvoker invoker;
    std::unique_ptr<CVSTPluginAdapter> adapter;
    // Borrowed from the adapter and gone with it.
    AEffect* effect = nullptr;
    std::vector<std::string> heard;

private:
    void* m_module = nullptr;
    Vesk::Audio::Plugin::CAudioPluginInternalsServices* m_services = nullptr;
    Vesk::TestSupport::VST2::EditHook m_edit = nullptr;
    std::vector<std::unique_ptr<Vesk::TestSupport::CFunctionCommand>> m_commands;
    std::vector<int> m_listened;
};

TEST_F(CHostedTestProduct, OurHostFindsTheExtensionAndReadsTheBypassThroughIt)
{
    EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>("hasTarnwickExtensions")), kTarnwickExtensionsId);
    EXPECT_EQ(adapter->GetExtensionLevel(), 2);
    EXPECT_NE(adapter->GetStateLock(), nullptr);
    EXPECT_EQ(adapter->GetUniqueID(), Vesk::TestSupport::VST2::kTestProductID);
    auto* processor = adapter->GetProcessor();
    // Set through our host's processor and read back through the text of parameter 0, which shows
    // that both sides mean the same bypass.
    processor->SetBypass(true);
    EXPECT_TRUE(processor->IsBypassed());
    char text[64] = {};
    Dispatch(effect, effGetParamDisplay, 0, 0, text);
    EXPECT_STREQ(text, "On");
    processor->SetBypass(false);
    EXPECT_FALSE(processor->IsBypassed());
    Dispatch(effect, effGetParamDisplay, 0, 0, text);
    EXPECT_STREQ(text, "Off");
}

TEST_F(CHostedTestProduct, ExtensionCallsWithAMissingOrWrongSizeAreRefusedBeforeAnythingIsRead)
{
    // A start value that is no level the effect reports, so the 2 at the end shows that the
    // accepted call wrote its answer and the refused ones did not overwrite it with something
    // else.
    int32_t level = -7;
    // One extension call: the value argument points to the payload's size, ptr is the payload and
    // opt carries the command number as a float. The rows take these away or spoil them one at a
    // time.
    struct Case {
        const char* what;
        bool withSize;
        int32_t size;
        void* payload;
        float command;
        VstIntPtr answer;
    };
    // The last rows concern the command. Converting NaN to an integer is undefined in C++, so the
    // number has to be checked as a float before it is used to choose a command.
    const Case cases[] = {
        {"level", true, 4, &level, 0.0f, kTarnwickExtensionsId},
        {"no size pointer", false, 0, &level, 0.0f, 0},
        {"size without payload", true, 4, nullptr, 0.0f, 0},
        {"negative size", true, -4, &level, 0.0f, 0},
        {"short size", true, 2, &level, 0.0f, 0},
        {"zoom of 4 bytes", true, 4, &level, 4.0f, 0},
        {"command not a number", true, 4, &level, std::numeric_limits<float>::quiet_NaN(), 0},
        {"command past the range", true, 4, &level, 1.0e9f, 0},
        {"unknown command", true, 4, &level, 9.0f, 0},
    };
    for (const Case& c : cases) {
        // A copy, because the call takes a pointer to a writable size and the rows are const. A
        // value of 0 stands for the missing pointer.
        int32_t size = c.size;
        const VstIntPtr sizePointer = c.withSize ? reinterpret_cast<VstIntPtr>(&size) : 0;
        EXPECT_EQ(Dispatch(effect, effVendorSpecific, kTarnwickExtensionsId, sizePointer, c.payload, c.command), c.answer)
            << c.what;
    }
    EXPECT_EQ(level, 2);
}

TEST_F(CHostedTestProduct, AChunkRoundTripsWithoutHostAutomationAndAnEmptyOneIsRefused)
{
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    // Before the first preparation the plug-in has no state to write, so without this call the
    // chunk would hold no parameters to restore.
    adapter->GetProcessor()->Prepare(setup, 48000.0);
    effect->setParameter(effect, 1, 0.75f);
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
    ASSERT_NE(data, nullptr);
    ASSERT_GT(size, 1);
    const char* text = static_cast<const char*>(data);
    // The reported size counts the terminating NUL, so a host that stores exactly that many bytes
    // gets a terminated text back.
    EXPECT_EQ(std::strlen(text) + 1, static_cast<size_t>(size));
    EXPECT_NE(std::string(text).find("<Preset "), std::string::npos) << text;
    // The host's copy. The chunk belongs to the plug-in, and the calls below may change or release
    // it.
    const std::vector<char> saved(text, text + size);
    // Moved away from the saved value, so that the 0.75 checked later can come from nothing but
    // the chunk.
    effect->setParameter(effect, 1, 0.25f);
    ASSERT_FLOAT_EQ(effect->getParameter(effect, 1), 0.25f);
    // Listening starts after the setParameter calls and covers every parameter, the outputs too,
    // so whatever is heard comes from the restore.
    for (int i = 0; i < effect->numParams; ++i)
        Listen(i);
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, size, const_cast<char*>(saved.data())), 1);
    (void)invoker.RunPending();
    // Work is pumped before and after the tick, so a notification would be caught whether it was
    // posted directly or left for the timer.
    timers.Tick();
    (void)invoker.RunPending();
    StopListening();
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
    // The message is evaluated only when the check fails, and then there is a first entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(heard.empty()) << heard.front();
    // The data is a good chunk and the length is 0: the length alone decides, and the pointer must
    // not be read.
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, 0, const_cast<char*>(saved.data())), 0);
    // Eight bytes with the NUL, a tag that is never closed. The failed load leaves the gain at
    // 0.75.
    const char garbage[] = "<Preset";
    EXPECT_EQ(Dispatch(effect, effSetChunk, 0, sizeof garbage, const_cast<char*>(garbage)), 0);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.75f);
}

TEST_F(CHostedTestProduct, ParameterNamesStartWithBypassAndOutputsAreCutTo23Characters)
{
    ASSERT_EQ(effect->numParams, 5);
    EXPECT_EQ(ParamName(effect, 0), "Bypass");
    EXPECT_EQ(ParamName(effect, 1), "Gain");
    const std::string output = ParamName(effect, 4);
    // The prefix takes 4 of the 23 characters, which leaves 19 for the output's own name.
    EXPECT_EQ(output, (std::string("OUT:") + Vesk::TestSupport::VST2::kLongOutputName).substr(0, 23));
    // Index 5 is one past the last of the five parameters and still gets a terminated text instead
    // of an untouched buffer.
    EXPECT_EQ(ParamName(effect, 5), "Unknown");
    // Our host reads the same names.
    EXPECT_STREQ(adapter->GetProcessor()->GetParams()->GetAt(0).GetInfo().GetName(), "Bypass");
}

TEST_F(CHostedTestProduct, AnEditOnAnotherThreadReachesTheHostAsBeginAutomateEndOnTheNextTick)
{
    Listen(1);
    // A real thread this time, joined at once, so the edit is finished before the checks and the
    // test stays free of races.
    std::thread editor([this] { Edit(1, 2.0); });
    editor.join();
    (void)invoker.RunPending();
    // Pending work has already been pumped here, so the edit did not post anything itself either.
    // It waits in the plug-in for the tick.
    EXPECT_TRUE(heard.empty()) << "the host was called from the editing thread";
    timers.Tick();
    (void)invoker.RunPending();
    StopListening();
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "automate", "end"}));
    // The edit's plain 2.0 on the range of 0 to 4.
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.5f);
}

} // namespace
} // namespace VeskExt::VSTPlugin
