/*
 * Returns a reference to the first product record found, so the caller owns nothing and depends on
 * the lifetime of its source.
 */
#include "audio/plugin/PluginProductInfo.h"

namespace Vesk::Audio::Plugin {

namespace {
constexpr int32_t kEmptyProductCode = 13;
} // namespace

const DSP::IConstFilterProductInfo& GetPluginProductInfo(const CAudioPluginInternalsBase& internals)
{
    // Static, because the returned reference must outlive this call.
    static const DSP::CFilterProductInfo empty("", "", "", "", "", kEmptyProductCode, "");
    if (const DSP::IConstFilterProductInfo* own = internals.GetOwnProductInfo())
        return *own;
    const DSP::IFilter* dsp = internals.GetDSPCore();
    return dsp != nullptr ? dsp->GetProductInfo() : empty;
}

} // namespace Vesk::Audio::Plugin
