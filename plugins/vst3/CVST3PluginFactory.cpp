/*
 * Presents one product entry to a VST3 host as a factory with a single class. The host gets the
 * shared factory from Get, reads the class identifier and the texts through the info calls, then
 * passes that identifier to createInstance, which builds a new plug from the same entry. The texts
 * go through CopyField, so a long one is cut instead of running past its field.
 */
#include "plugins/vst3/CVST3PluginFactory.h"

#include <cstring>

#include "plugins/vst3/CVST3Plug.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;

namespace {

// Copies text into a fixed field, cut to fit and padded with zero bytes.
template <size_t N>
void CopyField(char (&field)[N], const char* text)
{
    // The zero fill supplies the terminator, because strncpy adds none when it cuts: with N = 64 a
    // 70-character text keeps 63 characters. A null text leaves the field empty.
    std::memset(field, 0, N);
    if (text != nullptr)
        std::strncpy(field, text, N - 1);
}

} // namespace

IPluginFactory* CVST3PluginFactory::Get(const CVST3ProductEntry& entry) noexcept
{
    // Made once, destroyed with the module (hosts may release it and ask again).
    static CVST3PluginFactory factory(entry);
    // The count starts at 1, which stands for the first caller's reference, so just the later
    // calls add one: after three calls it is 3. The atomic exchange lets a single caller see
    // false, even when threads race.
    static std::atomic<bool> handedOut{false};
    if (handedOut.exchange(true))
        factory.addRef();
    return &factory;
}

const char* CVST3PluginFactory::SubCategories(int32 code)
{
    static constexpr const char* kTable[] = {
        "Fx",       "Instrument", "Fx|Generator",  "Fx|Analyzer", "Fx|Dynamics",  "Fx|EQ", "Fx|Filter", "Fx|Distortion",
        "Fx|Delay", "Fx|Reverb",  "Fx|Modulation", "Fx",          "Fx|Generator", "Fx",    "Fx"};
    // A negative code wraps to a large unsigned value, so one comparison covers both ends: 5 gives
    // "Fx|EQ", while -1 and 15 give "Fx".
    const auto index = static_cast<uint32>(code);
    return index < sizeof kTable / sizeof kTable[0] ? kTable[index] : "Fx";
}

tresult CVST3PluginFactory::queryInterface(const TUID iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (!IidEquals(iidWanted, FUnknown::iid.bytes) && !IidEquals(iidWanted, IPluginFactory::iid.bytes) &&
        !IidEquals(iidWanted, IPluginFactory2::iid.bytes))
        return kNoInterface;
    *obj = static_cast<IPluginFactory2*>(this);
    addRef();
    return kResultOk;
}

tresult CVST3PluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    CopyField(info->vendor, m_entry.productInfo().GetVendor());
    CopyField(info->url, "");
    CopyField(info->email, "");
    info->flags = kUnicode;
    return kResultOk;
}

tresult CVST3PluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    if (index != 0)
        return kInvalidArgument;
    std::memcpy(info->cid, m_entry.classId.bytes, sizeof(TUID));
    info->cardinality = kManyInstances;
    CopyField(info->category, kVstAudioEffectClass);
    CopyField(info->name, m_entry.productInfo().GetName());
    return kResultOk;
}

tresult CVST3PluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (info == nullptr)
        return kInvalidArgument;
    if (index != 0)
        return kInvalidArgument;
    const auto& product = m_entry.productInfo();
    std::memcpy(info->cid, m_entry.classId.bytes, sizeof(TUID));
    info->cardinality = kManyInstances;
    CopyField(info->category, kVstAudioEffectClass);
    CopyField(info->name, product.GetName());
    info->classFlags = 0;
    CopyField(info->subCategories, SubCategories(product.GetCode()));
    CopyField(info->vendor, product.GetVendor());
    CopyField(info->version, product.GetVersion());
    CopyField(info->sdkVersion, kSDKVersion);
    return kResultOk;
}

tresult CVST3PluginFactory::createInstance(FIDString cid, FIDString iidWanted, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (cid == nullptr || iidWanted == nullptr || !IidEquals(cid, m_entry.classId.bytes))
        return kNoInterface;
    CVST3Plug* plug = CVST3Plug::Create(m_entry);
    if (plug == nullptr)
        return kOutOfMemory;
    const tresult result = plug->queryInterface(iidWanted, obj);
    // Drops the creation reference whatever the query returned; after a success the plug lives on
    // by the reference handed out in obj.
    plug->release();
    return result;
}

} // namespace VeskExt::VST3Plugin
