// The product's VST 2 module: the mixer of the product's entry as one VST 2 effect.
#include "audio/plugin/PluginIdentifiers.h"
#include "plugins/vst2/CVSTProductEntry.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::VSTPlugin {

namespace {

Vesk::Audio::Plugin::CAudioPluginCreationRecord MakeRecord()
{
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
    ProductEntry::InitIOFeatures(record.features);
    record.productInfo = &ProductEntry::GetProductInfo();
    record.packageInfo = &ProductEntry::GetPackageInfo();
    record.outputRefreshRate = ProductEntry::GetDefaultOutputRefreshRate();
    record.dspCore = ProductEntry::CreateDSPFilter();
    record.customGUI = ProductEntry::CreatePluginGUI();
    return record;
}

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return ProductEntry::GetProductInfo();
}

} // namespace

const CVSTProductEntry& GetModuleProductEntry()
{
    static const CVSTProductEntry entry{&ProductInfo, &MakeRecord, Vesk::Audio::Plugin::Identifiers::kProductCode, {}};
    return entry;
}

} // namespace VeskExt::VSTPlugin
