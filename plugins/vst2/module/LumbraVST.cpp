// The product's VST 2 module: the mixer of the product's entry as one VST 2 effect.
#include "audio/plugin/PluginIdentifiers.h"
#include "plugins/vst2/CVSTProductEntry.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::VSTPlugin {

namespace {

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return ProductEntry::GetProductInfo();
}

} // namespace

const CVSTProductEntry& GetModuleProductEntry()
{
    static const CVSTProductEntry entry{
        &ProductInfo, &ProductEntry::MakePluginRecord, Vesk::Audio::Plugin::Identifiers::kProductCode, {}};
    return entry;
}

} // namespace VeskExt::VSTPlugin
