#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel::Detail {

template <class P>
decltype(auto) Deref(P&& p)
{
    if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>)
        return *p;
    else
        return std::forward<P>(p);
}

// v rounded half away from zero to a 32-bit integer; values beyond the range saturate and NaN
// gives 0 (sizes come from model values that nothing clamps).
inline std::int32_t RoundToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    const double rounded = v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    if (rounded >= 2147483647.0)
        return 2147483647;
    if (rounded <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(rounded);
}

// The description of a font read without changing it: GetConstDescription where the font has it
// (the graphics fonts), else a const GetDescription.
template <class Font>
decltype(auto) ConstDescription(const Font& font)
{
    if constexpr (requires { font.GetConstDescription(); })
        return Deref(font.GetConstDescription());
    else
        return Deref(font.GetDescription());
}

} // namespace Vesk::DataModel::Detail

// Turns the font of one text-drawing object (not owned) into four plain values for value
// wrappers: a size in model units (object size = model size x scale), italic and bold flags and a
// face name. All it asks of T is GetFont (its current font, never absent) and SetFont (keeps a
// clone of the given font and redraws); of the font, its description, Clone and deletion.
// Setters always replace the font, even with the value it already has. GUI thread, no lock.
template <class T>
class FontWrapper {
public:
    FontWrapper(T* object, double scale) : object(object), scale(scale) {}

    double GetFontSize() const
    {
        const std::int32_t size = Description().GetSize();
        if (scale == 0.0)
            return size;
        return Vesk::DataModel::Detail::RoundToInt32(size / scale);
    }
    void SetFontSize(double value)
    {
        Change([&](auto& description) {
            description.SetSize(Vesk::DataModel::Detail::RoundToInt32(value * scale), description.GetSizeUnit());
        });
    }
    std::int32_t GetFontStyle() const { return Description().IsItalic() ? 1 : 0; }
    void SetFontStyle(std::int32_t value)
    {
        Change([&](auto& description) { description.SetItalic(value != 0); });
    }
    std::int32_t GetFontWeight() const { return Description().GetWeight() >= 700 ? 1 : 0; }
    void SetFontWeight(std::int32_t value)
    {
        Change([&](auto& description) { description.SetWeight(value != 0 ? 700 : 400); });
    }
    // Belongs to the object's font: valid until that font is next replaced.
    const char* GetFontFace() const { return Description().GetFaceName(); }
    void SetFontFace(const char* name)
    {
        Change([&](auto& description) { description.SetFaceName(name != nullptr ? name : ""); });
    }

    T* object;
    double scale;

private:
    decltype(auto) Description() const
    {
        const auto& font = Vesk::DataModel::Detail::Deref(object->GetFont());
        return Vesk::DataModel::Detail::ConstDescription(font);
    }
    template <class F>
    void Change(F&& change)
    {
        const auto& font = Vesk::DataModel::Detail::Deref(object->GetFont());
        using Font = std::remove_cvref_t<decltype(font)>;
        std::unique_ptr<Font> copy(font.Clone());
        change(Vesk::DataModel::Detail::Deref(copy->GetDescription()));
        object->SetFont(*copy);
    }
};

namespace Vesk::DataModel {

template <class T>
using TFontWrapperDestroyAdapter = CoreUtilities::TDestroyAdapter<FontWrapper<T>>;

// The model objects of "font_size", "font_style"/"font_weight" and "font_face".
template <class T>
using TFontSizeWrapper = TCaptureValueWrapper<FontWrapper<T>, Objects::IConstParamInfo, Objects::CParamInfo, double, double,
                                              DefaultGetValueConverter<double, double, double>>;
template <class T>
using TFontFlagWrapper = TCaptureValueWrapper<FontWrapper<T>, Objects::IConstParamInfo, Objects::CParamInfo, int, int,
                                              DefaultGetValueConverter<int, double, int>>;
template <class T>
using TFontFaceWrapper = TCaptureValueWrapper<FontWrapper<T>, Objects::IConstStringInfo, Objects::CStringInfo, const char*,
                                              const char*, DefaultGetValueConverter<const char*, const char*, const char*>>;

// The records the four objects carry; defaults are the values read when the object is built.
inline Objects::CParamInfo MakeFontSizeInfo(double defaultValue)
{
    return Objects::CParamInfo(Objects::kParamContinuous, "Font Size", nullptr, nullptr,
                               new Objects::CParamValueToText("%.0f", false, "{value}"), 0.0, 1638.0, defaultValue);
}
inline Objects::CParamInfo MakeFontStyleInfo(double defaultValue)
{
    return Objects::CParamInfo(Objects::kParamInteger, "Font Style", nullptr, nullptr,
                               new Objects::CEnumToText("Normal;Italic", 0, false), 0.0, 1.0, defaultValue);
}
inline Objects::CParamInfo MakeFontWeightInfo(double defaultValue)
{
    return Objects::CParamInfo(Objects::kParamInteger, "Font Weight", nullptr, nullptr,
                               new Objects::CEnumToText("Normal;Bold", 0, false), 0.0, 1.0, defaultValue);
}
inline Objects::CStringInfo MakeFontFaceInfo(const char* defaultFace)
{
    return Objects::CStringInfo("Font Name", nullptr, defaultFace);
}

} // namespace Vesk::DataModel
