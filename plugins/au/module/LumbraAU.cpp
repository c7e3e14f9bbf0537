// The product's Audio Unit bundle: the mixer of the product's entry as one Audio Unit.
#include "plugins/au/CAUProductEntry.h"
#include "product/entry/ProductEntry.h"

namespace VeskExt::AUPlugin {

namespace {

const Vesk::Audio::DSP::IConstFilterProductInfo& ProductInfo()
{
    return ProductEntry::GetProductInfo();
}

} // namespace

const CAUProductEntry& GetModuleProductEntry()
{
    static const CAUProductEntry entry{&ProductInfo, &ProductEntry::MakePluginRecord, {}};
    return entry;
}

} // namespace VeskExt::AUPlugin
