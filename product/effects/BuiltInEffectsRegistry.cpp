/*
 * Turns a constant table of effects into factories that the process-wide class registry can find
 * by class id. Registering a row builds its factory with the row's maker function, offers it to
 * the registry and, when accepted, parks the pointer in the row's state and books an exit handler.
 * The table, the state array and the handler array share one index, so a row's position ties the
 * three together. A once-guard in each state makes registration a single event, and the stored
 * pointer afterwards answers whether it succeeded.
 */
#include "product/effects/BuiltInEffectsRegistry.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <type_traits>
#include <utility>

#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CMuteFilter.h"
#include "audio/dsp/filters/CPhaseShifter.h"
#include "audio/dsp/filters/CSimplePan.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "product/effects/CAudioPlayer.h"
#include "product/effects/CBandFilter.h"
#include "product/effects/CCombFilter.h"
#include "product/effects/CCombFilterIIR.h"
#include "product/effects/CCompressorWithMakeUp.h"
#include "product/effects/CConvolver.h"
#include "product/effects/CEcho.h"
#include "product/effects/CLevel.h"
#include "product/effects/CMIDIThruFilter.h"
#include "product/effects/CMSDecoder.h"
#include "product/effects/CMSEncoder.h"
#include "product/effects/CMicroEQ.h"
#include "product/effects/CMultiTapDelay.h"
#include "product/effects/CPhaseFlipFilter.h"
#include "product/effects/CPitchBender.h"
#include "product/effects/CResonantHighPassFilter.h"
#include "product/effects/CResonantLowPassFilter.h"
#include "product/effects/CRotator.h"
#include "product/effects/CSimpleAutoFilter.h"
#include "product/effects/CSimpleBitCrusher.h"
#include "product/effects/CSimpleChorus.h"
#include "product/effects/CSimpleDucker.h"
#include "product/effects/CSimpleEQ.h"
#include "product/effects/CSimpleFDNReverb.h"
#include "product/effects/CSimpleFlanger.h"
#include "product/effects/CSimpleFrequencyShifter.h"
#include "product/effects/CSimpleGate.h"
#include "product/effects/CSimpleHarmonizer.h"
#include "product/effects/CSimpleHarmonizerMultiMono.h"
#include "product/effects/CSimpleMultiModeFilter.h"
#include "product/effects/CSimplePhaser.h"
#include "product/effects/CSimplePitchShifter.h"
#include "product/effects/CSimpleStereoStrip.h"
#include "product/effects/CSimpleTremolo.h"
#include "product/effects/CSwoopWah.h"
#include "product/effects/CWaveShaperWithFilter.h"
#include "product/effects/SharedAudioPluginFactory.h"

namespace Vesk::Audio::Plugin {

namespace {

namespace Fx = DSP::Filters;

using FactoryPtr = std::unique_ptr<CSharedAudioPluginFactoryBase>;

// Shared file paths whose user folders are created.
constexpr int kInternalsFlags = 0;

// A channel count, or a record whose other fields keep their defaults.
template <class TConfig>
TConfig ChannelConfig(int channels)
{
    // The choice has to be made at compile time: an int has no channels member, so with a plain if
    // the other branch would not compile for it. ChannelConfig<int>(8) is simply 8, while a record
    // type comes back with channels set to 8.
    if constexpr (std::is_same_v<TConfig, int>) {
        return channels;
    } else {
        TConfig config{};
        config.channels = channels;
        return config;
    }
}

// Replaces ChannelConfig in the Gain row, which needs its own range and number format. As a printf
// pattern the format always shows the sign and one decimal, so 6 reads "+6.0".
Fx::CGain::Create GainConfig(int channels)
{
    Fx::CGain::Create config;
    config.channels = channels;
    config.minGain = -40.0;
    config.maxGain = 40.0;
    config.format = "%+.1f";
    return config;
}

// Three peak bands, the impulse-response and the analysis stages.
Fx::CSimpleEQ::Create EQConfig(int channels)
{
    // The values are matched to the fields of Create by position, so reordering those fields would
    // silently change what 3 and the two flags mean here.
    return Fx::CSimpleEQ::Create{channels, 3, true, true};
}

Fx::CEcho::Create EchoConfig(int channels)
{
    Fx::CEcho::Create config;
    config.channels = channels;
    config.maxDelay = 8000.0;
    return config;
}

// Like EchoConfig, this sets a delay limit of its own besides the channel count, and also fixes
// the number of taps, which ChannelConfig could not do.
Fx::CMultiTapDelay::Create MultiTapConfig(int channels)
{
    Fx::CMultiTapDelay::Create config;
    config.channels = channels;
    config.taps = 8;
    config.maxDelay = 5000.0;
    return config;
}

// Adapts one filter type to the maker signature that the table stores. The configuration function
// is a template argument and not a parameter, so each instantiation is an ordinary function whose
// address fits in a constant row. Rows that name no function get ChannelConfig; the Gain row
// passes &GainConfig, so with maxChannels 8 its factory receives an 8-channel record with the -40
// to 40 range.
template <class TFilter, class TConfig, TConfig (*kConfig)(int) = &ChannelConfig<TConfig>>
FactoryPtr MakeFactory(const char* classId, const IPackageInfo& packageInfo, int maxChannels)
{
    return std::make_unique<SharedAudioPluginFactory<TFilter, TConfig>>(classId, packageInfo, kConfig(maxChannels),
                                                                        kInternalsFlags);
}

// For filters that take no configuration. The unnamed int stays in the signature because the table
// calls every maker with the same three arguments.
template <class TFilter>
FactoryPtr MakeFactoryWithoutConfig(const char* classId, const IPackageInfo& packageInfo, int)
{
    return std::make_unique<SharedAudioPluginFactory<TFilter, void>>(classId, packageInfo, kInternalsFlags);
}

using BiquadCreate = DSP::Filters::CBiquadFilter::Create;

// Registration order. The class ids are stored in saved slots: never change one.
constexpr CBuiltInEffectRow kRows[] = {
    {"Chorus", "{CB42E04B-F771-4880-82AC-57A284CDB8D0}", &MakeFactory<Fx::CSimpleChorus, Fx::CSimpleChorus::Config>},
    {"Flanger", "{5ADB5561-B9AA-473B-BA5B-4D300F352D35}", &MakeFactory<Fx::CSimpleFlanger, Fx::CSimpleFlanger::Config>},
    {"Tremolo", "{0B946F98-05E6-4973-A308-4A55BD64BEAB}", &MakeFactory<Fx::CSimpleTremolo, Fx::CSimpleTremolo::Config>},
    {"Sweep Filter", "{F2B5C669-0630-438B-A6EF-2CB3BDE255C7}",
     &MakeFactory<Fx::CSimpleAutoFilter, Fx::CSimpleAutoFilter::Config>},
    {"Phaser", "{1E26DE21-7494-4F09-A628-201B44DA3FBA}", &MakeFactory<Fx::CSimplePhaser, Fx::CSimplePhaser::Config>},
    {"Rotator", "{2ADC821C-AC0E-4534-946D-05A87B6AAAF6}", &MakeFactory<Fx::CRotator, Fx::CRotator::Config>},
    {"LP Filter", "{EB4EC801-CB38-42DA-A28C-C38656960246}", &MakeFactory<Fx::CResonantLowPassFilter, BiquadCreate>},
    {"HP Filter", "{B33F47AE-1E7E-4CAF-A4C2-1ACED596164D}", &MakeFactory<Fx::CResonantHighPassFilter, BiquadCreate>},
    {"BP Filter", "{C1BAF8FC-F5CF-4217-BD04-32B802E7CE95}", &MakeFactory<Fx::CBandFilter, BiquadCreate>},
    {"Filter", "{6810EFEE-7C1D-4EAF-80AF-FBA785990C51}", &MakeFactory<Fx::CSimpleMultiModeFilter, BiquadCreate>},
    {"Phase Shifter", "{6E3607C8-3026-4FC6-8762-80D5D294DA43}", &MakeFactory<Fx::CPhaseShifter, int>},
    {"EQ", "{1AD8E4DB-AABD-4E69-972A-124558AB5ED3}", &MakeFactory<Fx::CSimpleEQ, Fx::CSimpleEQ::Create, &EQConfig>},
    {"Micro EQ", "{91F631A6-407F-4D4E-BC3A-4EA47024D455}", &MakeFactory<Fx::CMicroEQ, int>},
    {"Level", "{73303067-352C-4BCE-9ED8-E23511221F4C}", &MakeFactory<Fx::CLevel, int>},
    {"Comb Filter", "{39B8E858-55B5-4E81-B60D-9102F8C45FB9}", &MakeFactory<Fx::CCombFilter, Fx::CCombFilter::Config>},
    {"Comb Filter IIR", "{89F4501D-8CE2-469F-8AF7-4D7BC9BFE44E}", &MakeFactory<Fx::CCombFilterIIR, Fx::CCombFilterIIR::Config>},
    {"MS Encode", "{C2ECC26B-2F00-4B88-BD15-E248B563D80F}", &MakeFactoryWithoutConfig<Fx::CMSEncoder>},
    {"MS Decode", "{D0F7DC29-4179-475B-807A-846D2C2D4ED1}", &MakeFactoryWithoutConfig<Fx::CMSDecoder>},
    {"Pan", "{13C22791-7711-4226-860D-9A11C85B5B3E}", &MakeFactoryWithoutConfig<Fx::CSimplePan>},
    {"Stereo Strip", "{2685CC17-92C9-412D-858F-DECDF21689AE}", &MakeFactoryWithoutConfig<Fx::CSimpleStereoStrip>},
    {"Gain", "{6975E4CA-410C-48A8-BE71-1815302743C8}", &MakeFactory<Fx::CGain, Fx::CGain::Create, &GainConfig>},
    {"Mute", "{C5C1125E-D79A-41C9-9830-31310661BD75}", &MakeFactory<Fx::CMuteFilter, int>},
    {"Compressor", "{8062F711-6BE7-4F6A-85CD-C0A71794F225}", &MakeFactory<Fx::CCompressorWithMakeUp, int>},
    {"Gate", "{73EFC0D3-20C1-41D8-B48D-19BEB23F8C69}", &MakeFactory<Fx::CSimpleGate, Fx::CSimpleGate::Create>},
    {"Ducker", "{80D6A1AC-8230-4EF4-8B81-2A8C4B3A9D64}", &MakeFactory<Fx::CSimpleDucker, Fx::CSimpleDucker::Create>},
    {"Bit Crusher", "{CC4F3247-23D4-468E-B6E6-C8C0ACD45C72}", &MakeFactory<Fx::CSimpleBitCrusher, int>},
    {"Wave Shaper", "{DCFE8E7D-52C7-410A-A65A-5C8F367890FC}", &MakeFactory<Fx::CWaveShaperWithFilter, int>},
    {"Freq Shifter", "{FE181886-3B1B-4878-9350-1EDDEAF540A6}", &MakeFactory<Fx::CSimpleFrequencyShifter, int>},
    {"Pitch Shifter", "{8EFEEA2C-223F-4EA2-9839-27AA4C2771D8}", &MakeFactory<Fx::CSimplePitchShifter, int>},
    {"Harmonizer", "{A78C62F9-51FF-471C-A7DA-59C04D590F4A}", &MakeFactory<Fx::CSimpleHarmonizer, int>},
    // The multi-channel harmonizer shares the harmonizer's package (name, settings, data folder).
    {"Harmonizer", "{C4987E3B-2ECA-47A0-9BE5-1EF448EECFD6}", &MakeFactory<Fx::CSimpleHarmonizerMultiMono, int>},
    {"Pitch Bender", "{83D3D1F2-0378-408D-A9E9-2438554BA070}", &MakeFactory<Fx::CPitchBender, int>},
    {"Swoop Wah", "{8C480540-F857-4EEE-80CA-F98DDFB7EA98}", &MakeFactory<Fx::CSwoopWah, int>},
    {"Echo", "{6D7CEC42-D610-4006-AAF3-71E446A82022}", &MakeFactory<Fx::CEcho, Fx::CEcho::Create, &EchoConfig>},
    {"Reverb", "{74B23332-66DA-47B6-886D-74A832F21900}", &MakeFactory<Fx::CSimpleFDNReverb, int>},
    {"MultiTap Delay", "{6EDD6A47-3D5E-41C9-A190-CC3BBD839AEF}",
     &MakeFactory<Fx::CMultiTapDelay, Fx::CMultiTapDelay::Create, &MultiTapConfig>},
    {"Audio Player", "{4F8068AB-8D29-40CB-BFB8-A3CA0CF35ADB}", &MakeFactory<Fx::CAudioPlayer, int>},
    {"Convolver", "{86DDD905-0FF9-4F60-94FA-1D59513D9F56}", &MakeFactory<Fx::CConvolver, int>},
    {"MIDIThru", "{78058F68-170C-46CC-9043-4D6AFC8D504B}", &MakeFactoryWithoutConfig<Fx::CMIDIThruFilter>},
    // The class id through which a dropped audio file creates its player.
    {"Audio Player", "{99717D10-9FBD-4CCE-92EF-158A15B81CB9}", &MakeFactory<Fx::CAudioPlayer, int>},
    {"Phase Flip", "{777A2B8E-023C-4FE4-91B4-5F1D649D2D97}", &MakeFactory<Fx::CPhaseFlipFilter, int>},
};
// Taken from the table, so the state and handler arrays grow with it when a row is added.
constexpr std::size_t kRowCount = std::size(kRows);

// The registration state of each row: its guard, and its factory while registered.
struct CRowState {
    std::once_flag guard;
    CSharedAudioPluginFactoryBase* factory = nullptr;
};
// Constant initialisation makes the guards and null pointers ready before dynamic initialisers
// run. Registration may therefore happen during static initialisation of another source file
// without depending on the order between the two.
constinit CRowState g_rowStates[kRowCount];

// At exit: unregisters the row's class id when the class registry still holds this factory under
// it, deletes the factory and forgets it, so that a later registration call reports false.
void UnregisterBuiltInEffect(CSharedAudioPluginFactoryBase*& factory) noexcept
{
    if (factory == nullptr)
        return;
    // The id is asked of the factory, and the registry entry removed, while the factory is still
    // alive. Deleting first would leave the registry with a dangling pointer and this function
    // calling into a destroyed object.
    const char* classId = factory->GetClassId();
    if (Runtime::GetClassFactory(classId, IAudioPlugin::InterfaceId) == factory)
        Runtime::UnregisterClass(classId, IAudioPlugin::InterfaceId);
    delete factory;
    factory = nullptr;
}

// An atexit handler takes no arguments, so the row index is built into the function's type
// parameters, giving one function per row.
template <std::size_t kIndex>
void UnregisterRow() noexcept
{
    UnregisterBuiltInEffect(g_rowStates[kIndex].factory);
}

using ExitHandler = void (*)();

template <std::size_t... kIndices>
constexpr auto MakeExitHandlers(std::index_sequence<kIndices...>)
{
    return std::array<ExitHandler, sizeof...(kIndices)>{&UnregisterRow<kIndices>...};
}
// Entry i is the handler of row i; kExitHandlers[3], for instance, is &UnregisterRow<3>.
// RegisterRow relies on this match when it books a handler.
constexpr auto kExitHandlers = MakeExitHandlers(std::make_index_sequence<kRowCount>{});

// Runs under the row's once-guard. The registry is given a raw pointer while the unique_ptr still
// owns the factory, so a refusal needs no clean-up: the early return deletes the factory and the
// row's state stays null. Such a return still completes the guard, which means a refused row is
// not tried again, even if the class id becomes free later.
void RegisterRow(std::size_t rowIndex, const char* packageName, int maxChannels)
{
    FactoryPtr factory = MakeBuiltInEffectFactory(kRows[rowIndex], packageName, maxChannels);
    if (!Runtime::RegisterClass(factory->GetClassId(), IAudioPlugin::InterfaceId, factory.get()))
        return; // an earlier registrant keeps the class id
    // Ownership moves to the row's state, where the exit handler finds the factory and deletes it.
    g_rowStates[rowIndex].factory = factory.release();
    // Registered after the class registry exists, so it runs before the registry goes.
    [[maybe_unused]] const int failed = std::atexit(kExitHandlers[rowIndex]);
    VESK_ASSERT(failed == 0);
}

} // namespace

// The span views a constant with static storage, so it stays valid for the whole program. A row's
// position in it is the rowIndex that RegisterBuiltInEffect expects.
std::span<const CBuiltInEffectRow> GetBuiltInEffectRows()
{
    return kRows;
}

// Touches neither the registry nor the row states, so the result belongs to the caller alone.
// RegisterRow uses it for the table's rows, and calling it directly gives a further, independent
// factory for the same class id.
std::unique_ptr<CSharedAudioPluginFactoryBase> MakeBuiltInEffectFactory(const CBuiltInEffectRow& row, const char* packageName,
                                                                        int maxChannels)
{
    const CPackageInfo packageInfo(kBuiltInVendor, packageName, row.effectName);
    FactoryPtr factory = row.makeFactory(row.classId, packageInfo, maxChannels);
    factory->SetOptions(CSharedAudioPluginFactoryBase::BuiltInOptions());
    factory->SetGUICreator(nullptr);
    return factory;
}

bool RegisterBuiltInEffect(std::size_t rowIndex, const char* packageName, int maxChannels)
{
    VESK_ASSERT(rowIndex < kRowCount);
    // Tested apart from the assertion so that an index past the table returns false before it can
    // reach g_rowStates.
    if (rowIndex >= kRowCount)
        return false;
    CRowState& state = g_rowStates[rowIndex];
    // An exception (memory exhausted) leaves the guard open for a later call.
    std::call_once(state.guard, &RegisterRow, rowIndex, packageName, maxChannels);
    // Reads the outcome from the state because call_once returns nothing. Once a call has
    // completed the guard, the packageName and maxChannels of later calls have no effect: a second
    // call with 2 channels after one with 8 leaves the 8-channel factory in place.
    return state.factory != nullptr;
}

bool RegisterBuiltInEffects(const char* packageName, int maxChannels)
{
    bool all = true;
    // The call stands to the left of && on purpose. The other way round, the first failure would
    // make all false and short-circuit the remaining rows, leaving them unregistered.
    for (std::size_t row = 0; row < kRowCount; ++row)
        all = RegisterBuiltInEffect(row, packageName, maxChannels) && all;
    return all;
}

} // namespace Vesk::Audio::Plugin
