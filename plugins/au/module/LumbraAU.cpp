// The product's Audio Unit bundle: the mixer of the product's entry as one Audio Unit.
#include "plugins/au/CAUProductEntry.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::AUPlugin {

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

const CAUProductEntry& GetModuleProductEntry()
{
    static const CAUProductEntry entry{&ProductInfo, &MakeRecord, {}};
    return entry;
}

} // namespace VeskExt::AUPlugin
