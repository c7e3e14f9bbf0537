#pragma once

#include <cstdint>

#include "product/mixer/net/CUPnPPortMapping.h"

namespace Vesk::Audio::DSP::Filters {

// What a receiver shows of its port mapping, as the values of its "uPnP Status" output.
// kNotConfirmed: asked for by a restored document, not yet by the user (nothing is opened).
enum class EUPnPStatus : int32_t { kDisabled = 0, kConnecting = 1, kSuccess = 2, kError = 3, kNotConfirmed = 4 };

// The texts of the status values, in value order.
inline constexpr const char* kUPnPStatusTexts = "Disabled;Connecting...;Success;Error;Not Confirmed";

// The status a finished mapping attempt leaves.
inline EUPnPStatus GetUPnPStatus(const CUPnPPortMapping& mapping)
{
    return mapping.IsSuccess() ? EUPnPStatus::kSuccess : EUPnPStatus::kError;
}

// The text of one status value.
inline const char* GetUPnPStatusText(EUPnPStatus status)
{
    switch (status) {
    case EUPnPStatus::kDisabled: return "Disabled";
    case EUPnPStatus::kConnecting: return "Connecting...";
    case EUPnPStatus::kSuccess: return "Success";
    case EUPnPStatus::kNotConfirmed: return "Not Confirmed";
    case EUPnPStatus::kError: break;
    }
    return "Error";
}

} // namespace Vesk::Audio::DSP::Filters
