// The product's VST3 module: the mixer of the product's entry as one VST3 class.
#include "audio/plugin/PluginIdentifiers.h"
#include "plugins/vst3/CVST3ProductEntry.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::VST3Plugin {

namespace {

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return ProductEntry::GetProductInfo();
}

constexpr Steinberg::Vst3Iid ClassId()
{
    using Vesk::Audio::Plugin::Identifiers::kVST3ClassWords;
    return Steinberg::MakeIid(kVST3ClassWords[0], kVST3ClassWords[1], kVST3ClassWords[2], kVST3ClassWords[3]);
}

} // namespace

const CVST3ProductEntry& GetModuleProductEntry()
{
    static const CVST3ProductEntry entry{ClassId(), &ProductInfo, &ProductEntry::MakePluginRecord, {}};
    return entry;
}

} // namespace VeskExt::VST3Plugin
