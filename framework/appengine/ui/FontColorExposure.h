#pragma once
// The font and colour properties a skin element publishes for its widget, each only when the skin
// asks for its name:
// - ExposeFontProperties: "<id>.font_size" (in skin units: the font's size over the element's
//   pixel scale factor), "<id>.font_style" (italic), "<id>.font_weight" (bold) and
//   "<id>.font_face", through one FontWrapper of the target owned by the skin model. The target
//   offers GetFont and SetFont (keeping its own copy and redrawing).
// - ExposeColorProperties: "<name>.r", "<name>.g" and "<name>.b" (0..1) of one colour of the
//   target, read and written whole through the target's colour getter and setter; published only
//   when the skin asks for "<name>" itself.
// Each property's record takes the metadata and range attributes of its own name ("font_size.max",
// "r.name"). The result is the AND of every step; an unwanted name costs nothing. Main thread.
#include "framework/appengine/ui/RangedParamExposure.h"
#include "framework/core/core/CColor.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/FontWrapper.h"
#include "framework/datamodel/TCaptureValueSubStructWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

#include <memory>
#include <string>

namespace Vesk::AppEngine {

namespace FontColorExposureDetail {

// The target's colour as one value the channel wrappers read and write whole.
template <class T, class Getter, class Setter>
class TColorAccess {
public:
    TColorAccess(T& target, Getter getter, Setter setter) : m_target(target), m_getter(getter), m_setter(setter) {}
    Core::CColor GetColor() const { return (m_target.*m_getter)(); }
    void SetColor(const Core::CColor& color) { (m_target.*m_setter)(color); }

private:
    T& m_target;
    Getter m_getter;
    Setter m_setter;
};

template <class Object>
Object& OwnedByModel(CSkinModelFactory& factory, Object* object)
{
    factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
    return *object;
}

} // namespace FontColorExposureDetail

template <class T>
bool ExposeFontProperties(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes, T& target,
                          double scale)
{
    using namespace DataModel::Objects;
    using Font = FontWrapper<T>;
    Font* font = nullptr;
    auto wrapper = [&]() -> Font& {
        if (font == nullptr)
            font = &FontColorExposureDetail::OwnedByModel(factory, new Font(&target, scale));
        return *font;
    };
    bool result = true;
    std::string name = RequestedPropertyName(factory, attributes, "font_size");
    if (!name.empty()) {
        Font& f = wrapper();
        auto object =
            std::make_unique<DataModel::TFontSizeWrapper<T>>(&f, &Font::GetFontSize, &Font::SetFontSize, nullptr, nullptr);
        const SExposedParamInfo info{kParamContinuous, 0.0, 1638.0, new CParamValueToText("%.0f", false, "{value}"), "Font Size"};
        result = RegisterRangedParam(factory, attributes, std::move(object), name, "font_size", info, f.GetFontSize()) && result;
    }
    struct SFlag {
        const char* property;
        std::int32_t (Font::*getter)() const;
        void (Font::*setter)(std::int32_t);
        const char* texts;
        const char* displayName;
    };
    const SFlag flags[] = {{"font_style", &Font::GetFontStyle, &Font::SetFontStyle, "Normal;Italic", "Font Style"},
                           {"font_weight", &Font::GetFontWeight, &Font::SetFontWeight, "Normal;Bold", "Font Weight"}};
    for (const SFlag& flag : flags) {
        name = RequestedPropertyName(factory, attributes, flag.property);
        if (name.empty())
            continue;
        Font& f = wrapper();
        auto object = std::make_unique<DataModel::TFontFlagWrapper<T>>(&f, flag.getter, flag.setter, nullptr, nullptr);
        const SExposedParamInfo info{kParamInteger, 0.0, 1.0, new CEnumToText(flag.texts), flag.displayName};
        result =
            RegisterRangedParam(factory, attributes, std::move(object), name, flag.property, info, (f.*flag.getter)()) && result;
    }
    name = RequestedPropertyName(factory, attributes, "font_face");
    if (!name.empty()) {
        Font& f = wrapper();
        auto object =
            std::make_unique<DataModel::TFontFaceWrapper<T>>(&f, &Font::GetFontFace, &Font::SetFontFace, nullptr, nullptr);
        object->GetInfoRecord().CopyFrom(DataModel::MakeFontFaceInfo(f.GetFontFace()));
        const bool read = CModelAttributeGroups(factory).ReadSubObjectMetadata(object->GetInfoRecord(), attributes, "font_face");
        const bool added = factory.GetSkinModel().AddString(name.c_str(), object.release(), &factory.GetRequiredSet(), 1);
        result = read && added && result;
    }
    return result;
}

template <class T, class Getter, class Setter>
bool ExposeColorProperties(CSkinModelFactory& factory, const char* property, const Containers::IConstNamedAttributes& attributes,
                           T& target, Getter getter, Setter setter)
{
    using namespace DataModel::Objects;
    using Access = FontColorExposureDetail::TColorAccess<T, Getter, Setter>;
    using Channel = DataModel::TCaptureValueSubStructWrapper<Access, IConstParamInfo, CParamInfo, Core::CColor, double, double>;
    if (RequestedPropertyName(factory, attributes, property).empty())
        return true;
    struct SChannel {
        const char* name;
        double (Core::CColor::*getter)() const;
        void (Core::CColor::*setter)(double);
    };
    static constexpr SChannel kChannels[] = {
        {"r", &Core::CColor::GetR, &Core::CColor::SetR},
        {"g", &Core::CColor::GetG, &Core::CColor::SetG},
        {"b", &Core::CColor::GetB, &Core::CColor::SetB},
    };
    Access* access = nullptr;
    bool result = true;
    for (const SChannel& channel : kChannels) {
        const std::string name = RequestedPropertyName(factory, attributes, (std::string(property) + "." + channel.name).c_str());
        if (name.empty())
            continue;
        if (access == nullptr)
            access = &FontColorExposureDetail::OwnedByModel(factory, new Access(target, getter, setter));
        auto object = std::make_unique<Channel>(access, &Access::GetColor, &Access::SetColor, channel.getter, channel.setter,
                                                nullptr, nullptr);
        const SExposedParamInfo info{kParamContinuous, 0.0, 1.0, new CParamValueToText("%.2f", false, "{value}"), channel.name};
        const double current = (access->GetColor().*channel.getter)();
        result = RegisterRangedParam(factory, attributes, std::move(object), name, channel.name, info, current) && result;
    }
    return result;
}

} // namespace Vesk::AppEngine
