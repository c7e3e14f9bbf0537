#pragma once
// The system colours that text widgets start with, as colours.
#include "framework/core/core/CColor.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::DataModel::GUIWidgets {

constexpr int kSystemTextColor = 0;
constexpr int kSystemControlBackgroundColor = 3;

inline Core::CColor SystemColor(int index)
{
    const uint32_t packed = GUI::GetSystemColor(index);
    return {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
            static_cast<uint8_t>((packed >> 16) & 0xFF)};
}

} // namespace Vesk::DataModel::GUIWidgets
