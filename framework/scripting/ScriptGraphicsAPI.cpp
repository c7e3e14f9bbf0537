#include "framework/scripting/ScriptGraphicsAPI.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/graphics/CBitmap.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CairoBridge.h"
#include "framework/graphics/ImageFunctions.h"
#include "framework/scripting/BitmapWrapper.h"
#include "framework/scripting/DrawPatternWrapper.h"
#include "framework/scripting/DrawSurfaceWrapper.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptGeometry.h"
#include "framework/scripting/ScriptValueClasses.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace Vesk::AngelScriptEngine {

namespace {

// Factories of plain values, registered at program start.
template <class T>
bool RegisterValueClass()
{
    const char* id = Runtime::TClassIdentifier<T>::Get();
    return Runtime::RegisterClass(id, id, &Runtime::TObjectFactory<T, T>::GetInstance());
}

[[maybe_unused]] const bool kFloatRegistered = RegisterValueClass<float>();
[[maybe_unused]] const bool kDoubleRegistered = RegisterValueClass<double>();
[[maybe_unused]] const bool kCharRegistered = RegisterValueClass<char>();

using Graphics::IDrawFont;
using Graphics::IDrawPath;
using Graphics::IDrawSettings;
using Graphics::IDrawTransform;

// The small functions behind the declarations that are not plain forwarding methods.

int GetBitmapWidth(const BitmapWrapper& bitmap)
{
    return bitmap.HasPixels() ? bitmap.GetBitmap().GetSize().width : 0;
}

int GetBitmapHeight(const BitmapWrapper& bitmap)
{
    return bitmap.HasPixels() ? bitmap.GetBitmap().GetSize().height : 0;
}

BitmapWrapper* LoadBitmapFile(const std::string& name)
{
    std::string path;
    if (name.empty() || !CheckFileRead(name, path))
        return nullptr;
    bool transparent = false;
    Graphics::CBitmapContext* pixels = Graphics::LoadImageFile(path.c_str(), transparent);
    return pixels ? new BitmapWrapper(std::make_unique<Graphics::CBitmap>(pixels)) : nullptr;
}

// PNG data whatever the path's extension says.
bool SaveBitmapFile(const BitmapWrapper& bitmap, const std::string& path)
{
    if (!CheckFileAccess())
        return false;
    return bitmap.HasPixels() && Graphics::SaveBitmapAsPNG(bitmap.GetBitmap(), path.c_str());
}

BitmapWrapper* CreateBitmap(int width, int height, int bitsPerPixel)
{
    return new BitmapWrapper(std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(width, height), bitsPerPixel));
}

DrawSurfaceWrapper* BuildContext(BitmapWrapper& bitmap)
{
    if (!bitmap.HasPixels())
        return nullptr;
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.GetBitmap().CreateSurface());
    return surface ? new DrawSurfaceWrapper(std::move(surface), &bitmap) : nullptr;
}

DrawSurfaceWrapper* GetCurrentContext()
{
    return DrawSurfaceWrapper::ForCurrentSurface();
}

void AddTextToPath(IDrawPath& path, const std::string& text)
{
    path.Text(text.c_str());
}

void SelectBitmap(CScriptPatternSelector& selector, const BitmapWrapper& bitmap, double x, double y, int extend, int filter)
{
    selector.SetBitmap(bitmap, x, y, extend, filter);
}

void SelectFontFace(IDrawFont& font, const std::string& family, int slant, int weight)
{
    font.SelectFontFace(family.c_str(), slant, weight);
}

ScriptRectangle GetTextExtents(IDrawFont& font, const std::string& text, int mode)
{
    const Geometry::Rectangle<double> box = font.GetTextExtents(text.c_str(), mode);
    return {{box.x, box.y}, {box.width, box.height}};
}

XYCoordinates GetTextSize(IDrawFont& font, const std::string& text, int mode)
{
    return GetTextExtents(font, text, mode).size;
}

DrawPatternWrapper* NewRGB(CScriptPatternFactory& factory, double r, double g, double b)
{
    return factory.NewRGB(r, g, b);
}

DrawPatternWrapper* NewRGBA(CScriptPatternFactory& factory, double r, double g, double b, double a)
{
    return factory.NewRGBA(r, g, b, a);
}

GradientDrawPatternWrapper* NewLinearGradient(CScriptPatternFactory& factory, double x0, double y0, double x1, double y1)
{
    return factory.NewLinearGradient(x0, y0, x1, y1);
}

GradientDrawPatternWrapper* NewRadialGradient(CScriptPatternFactory& factory, double cx0, double cy0, double radius0, double cx1,
                                              double cy1, double radius1)
{
    return factory.NewRadialGradient(cx0, cy0, radius0, cx1, cy1, radius1);
}

void AddColorStopRGB(GradientDrawPatternWrapper& gradient, double offset, double r, double g, double b)
{
    gradient.AddColorStopRGB(offset, r, g, b);
}

void AddColorStopRGBA(GradientDrawPatternWrapper& gradient, double offset, double r, double g, double b, double a)
{
    gradient.AddColorStopRGBA(offset, r, g, b, a);
}

// The registration, step by step.

struct EnumValue {
    const char* name;
    int value;
};

void RegisterEnum(asIScriptEngine& engine, const char* type, std::initializer_list<EnumValue> values)
{
    engine.RegisterEnum(type);
    for (const EnumValue& value : values)
        engine.RegisterEnumValue(type, value.name, value.value);
}

// cairo's numbers for extend, filter, slant, weight and the operators.
void RegisterEnumerations(asIScriptEngine& engine)
{
    RegisterEnum(engine, "PatternExtend", {{"kExtendNone", 0}, {"kExtendRepeat", 1}, {"kExtendReflect", 2}, {"kExtendPad", 3}});
    RegisterEnum(engine, "PatternFilter",
                 {{"kFilterFast", 0},
                  {"kFilterGood", 1},
                  {"kFilterBest", 2},
                  {"kFilterNearest", 3},
                  {"kFilterBilinear", 4},
                  {"kFilterGaussian", 5}});
    RegisterEnum(engine, "FontSlant", {{"kFontSlantNormal", 0}, {"kFontSlantItalic", 1}});
    RegisterEnum(engine, "FontWeight", {{"kFontWeightNormal", 0}, {"kFontWeightBold", 1}});
    RegisterEnum(engine, "TextExtentMode", {{"kTextBoundaries", 0}, {"kTextAsTypographicLine", 1}});
    RegisterEnum(engine, "EPixelFormat", {{"k8Bits", 8}, {"k24Bits", 24}, {"k32Bits", 32}});
    RegisterEnum(
        engine, "BlendMode",
        {{"kDrawOpOver", 2}, {"kDrawOpXor", 11}, {"kDrawOpAdd", 12}, {"kDrawOpMultiply", 14}, {"kDrawOpDifference", 23}});
}

void RegisterValueTypes(asIScriptEngine& engine)
{
    constexpr asDWORD kFlags = asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS | asOBJ_APP_CLASS_ALLFLOATS;
    engine.RegisterObjectType("XYCoordinates", sizeof(XYCoordinates), kFlags);
    engine.RegisterObjectProperty("XYCoordinates", "double x", offsetof(XYCoordinates, x));
    engine.RegisterObjectProperty("XYCoordinates", "double y", offsetof(XYCoordinates, y));
    engine.RegisterObjectType("Rectangle", sizeof(ScriptRectangle), kFlags);
    engine.RegisterObjectProperty("Rectangle", "XYCoordinates origin", offsetof(ScriptRectangle, origin));
    engine.RegisterObjectProperty("Rectangle", "XYCoordinates size", offsetof(ScriptRectangle, size));
}

// A type that scripts count, with its add-reference and release behaviours.
template <class Wrapper>
void RegisterCountedType(CScriptRegistrar& registrar, const char* type)
{
    registrar.GetEngine().RegisterObjectType(type, 0, asOBJ_REF);
    registrar.Behaviour<&Wrapper::AddRef>(type, asBEHAVE_ADDREF, "void f()");
    registrar.Behaviour<&Wrapper::Release>(type, asBEHAVE_RELEASE, "void f()");
}

// A part of a context that scripts reach only through the context, never by a handle of their own.
void RegisterPartType(CScriptRegistrar& registrar, const char* type)
{
    registrar.GetEngine().RegisterObjectType(type, 0, asOBJ_REF | asOBJ_NOHANDLE);
}

void RegisterBitmap(CScriptRegistrar& registrar)
{
    RegisterCountedType<BitmapWrapper>(registrar, "Bitmap");
    registrar.ObjectFunction<&GetBitmapWidth>("Bitmap", "int get_width()const");
    registrar.ObjectFunction<&GetBitmapHeight>("Bitmap", "int get_height()const");
    registrar.Function<&LoadBitmapFile>("Bitmap@ LoadImageFile(const string& filePath)");
    registrar.Function<&SaveBitmapFile>("bool SaveImageFile(const Bitmap& bmp,const string& filePath)");
    registrar.Function<&CreateBitmap>("Bitmap@  CreateBitmap(int width,int height,EPixelFormat format=Vs::Graphics::k32Bits)");
}

void RegisterSettingsPathAndTransform(CScriptRegistrar& registrar)
{
    RegisterPartType(registrar, "DrawSettings");
    registrar.Method<&IDrawSettings::SetLineWidth>("DrawSettings", "void set_lineWidth(double x)");
    registrar.Method<&IDrawSettings::SetOperator>("DrawSettings", "void set_blendMode(BlendMode x)");

    RegisterPartType(registrar, "DrawPath");
    registrar.Method<&IDrawPath::MoveTo>("DrawPath", "void MoveTo(double x,double y)");
    registrar.Method<&IDrawPath::RelMoveTo>("DrawPath", "void RelMoveTo(double dx,double dy)");
    registrar.Method<&IDrawPath::LineTo>("DrawPath", "void LineTo(double x,double y)");
    registrar.Method<&IDrawPath::CurveTo>("DrawPath",
                                          "void CurveTo(double x1,double y1,double x2, double y2,double x3, double y3)");
    registrar.Method<&IDrawPath::RelLineTo>("DrawPath", "void RelLineTo(double x,double y)");
    registrar.Method<&IDrawPath::RelCurveTo>("DrawPath",
                                             "void RelCurveTo(double x1,double y1,double x2, double y2,double x3, double y3)");
    registrar.Method<&IDrawPath::Arc>("DrawPath", "void Arc(double xc,double yc,double radius, double angle1,double angle2)");
    registrar.Method<&IDrawPath::ArcNegative>("DrawPath",
                                              "void ArcNegative(double xc,double yc,double radius, double angle1,double angle2)");
    registrar.Method<&IDrawPath::Rectangle>("DrawPath", "void Rectangle(double x1,double y1,double w, double h)");
    registrar.ObjectFunction<&AddTextToPath>("DrawPath", "void Text(const string&)");
    registrar.Method<&IDrawPath::NewSubPath>("DrawPath", "void NewSubPath()");
    registrar.Method<&IDrawPath::Close>("DrawPath", "void Close()");
    registrar.Method<&IDrawPath::Clear>("DrawPath", "void Clear()");

    RegisterPartType(registrar, "DrawTransform");
    registrar.Method<&IDrawTransform::Translate>("DrawTransform", "void Translate(double x,double y)");
    registrar.Method<&IDrawTransform::Scale>("DrawTransform", "void Scale(double sx,double sy)");
    registrar.Method<&IDrawTransform::Rotate>("DrawTransform", "void Rotate(double x)");
}

template <class Wrapper>
void RegisterPatternMethods(CScriptRegistrar& registrar, const char* type)
{
    RegisterCountedType<Wrapper>(registrar, type);
    registrar.Method<&DrawPatternWrapper::SelectAsSource>(type, "void SelectAsSource()");
    registrar.Method<&DrawPatternWrapper::SelectAsMask>(type, "void SelectAsMask()");
    registrar.Method<&DrawPatternWrapper::SetExtend>(type, "void SetExtend(PatternExtend ext)");
    registrar.Method<&DrawPatternWrapper::SetFilter>(type, "void SetFilter(PatternFilter filter)");
}

void RegisterPatterns(CScriptRegistrar& registrar)
{
    RegisterPatternMethods<DrawPatternWrapper>(registrar, "DrawPattern");
    RegisterPatternMethods<GradientDrawPatternWrapper>(registrar, "GradientDrawPattern");
    registrar.ObjectFunction<&AddColorStopRGB>("GradientDrawPattern",
                                               "void AddColorStopRGB(double offset,double r,double g,double b)");
    registrar.ObjectFunction<&AddColorStopRGBA>("GradientDrawPattern",
                                                "void AddColorStopRGBA(double offset,double r,double g,double b,double a)");
}

void RegisterSelectorFactoryAndFont(CScriptRegistrar& registrar)
{
    RegisterPartType(registrar, "DrawPatternSelect");
    registrar.Method<&CScriptPatternSelector::SetRGB>("DrawPatternSelect", "void SetRGB(double r,double g,double b)");
    registrar.Method<&CScriptPatternSelector::SetRGBA>("DrawPatternSelect", "void SetRGBA(double r,double g,double b,double a)");
    registrar.ObjectFunction<&SelectBitmap>(
        "DrawPatternSelect",
        "void SetBitmap(const Bitmap& bmp,double x=0, double y=0,PatternExtend ext=Vs::Graphics::kExtendNone,"
        "PatternFilter filter=Vs::Graphics::kFilterBilinear)");

    RegisterPartType(registrar, "DrawPatternFactory");
    registrar.ObjectFunction<&NewRGB>("DrawPatternFactory", "DrawPattern@ NewRGB(double r,double g,double b)");
    registrar.ObjectFunction<&NewRGBA>("DrawPatternFactory", "DrawPattern@ NewRGBA(double r,double g,double b,double a)");
    registrar.ObjectFunction<&NewLinearGradient>(
        "DrawPatternFactory", "GradientDrawPattern@ NewLinearGradient(double x0,double y0,double x1,double y1)");
    registrar.ObjectFunction<&NewRadialGradient>("DrawPatternFactory",
                                                 "GradientDrawPattern@ NewRadialGradient(double cx0,double cy0,double "
                                                 "radius1,double cx1,double cy1,double radius2)");

    RegisterPartType(registrar, "DrawFont");
    registrar.ObjectFunction<&SelectFontFace>(
        "DrawFont", "void SelectFontFace(const string& family, FontSlant slant=Vs::Graphics::kFontSlantNormal, "
                    "FontWeight weight=Vs::Graphics::kFontWeightNormal)");
    registrar.Method<&IDrawFont::SetFontSize>("DrawFont", "void SetFontSize(double size)");
    registrar.ObjectFunction<&GetTextSize>(
        "DrawFont", "XYCoordinates GetTextSize(const string& text,TextExtentMode mode=Vs::Graphics::kTextAsTypographicLine)");
    registrar.ObjectFunction<&GetTextExtents>(
        "DrawFont", "Rectangle GetTextExtents(const string& text,TextExtentMode mode=Vs::Graphics::kTextAsTypographicLine)");
}

void RegisterContext(CScriptRegistrar& registrar)
{
    constexpr const char* kType = "Context";
    RegisterCountedType<DrawSurfaceWrapper>(registrar, kType);
    registrar.Method<&DrawSurfaceWrapper::GetSettings>(kType, "DrawSettings& get_settings()");
    registrar.Method<&DrawSurfaceWrapper::GetPath>(kType, "DrawPath& get_path()");
    registrar.Method<&DrawSurfaceWrapper::GetSource>(kType, "DrawPatternSelect& get_source()");
    registrar.Method<&DrawSurfaceWrapper::GetMask>(kType, "DrawPatternSelect& get_mask()");
    registrar.Method<&DrawSurfaceWrapper::GetTransform>(kType, "DrawTransform& get_transform()");
    registrar.Method<&DrawSurfaceWrapper::GetFont>(kType, "DrawFont& get_font()");
    registrar.Method<&DrawSurfaceWrapper::GetPatterns>(kType, "DrawPatternFactory& get_patterns()");
    registrar.Method<&DrawSurfaceWrapper::Paint>(kType, "void Paint()");
    registrar.Method<&DrawSurfaceWrapper::PaintWithAlpha>(kType, "void PaintWithAlpha(double alpha)");
    registrar.Method<&DrawSurfaceWrapper::PaintWithMask>(kType, "void PaintWithMask()");
    registrar.Method<&DrawSurfaceWrapper::StrokePath>(kType, "void StrokePath()");
    registrar.Method<&DrawSurfaceWrapper::FillPath>(kType, "void FillPath()");
    registrar.Method<&DrawSurfaceWrapper::ClipWithPath>(kType, "void ClipWithPath()");
    registrar.Method<&DrawSurfaceWrapper::SaveState>(kType, "void SaveState()");
    registrar.Method<&DrawSurfaceWrapper::RestoreState>(kType, "void RestoreState()");
    registrar.Method<&DrawSurfaceWrapper::WriteText>(kType, "void WriteText(const string&)");
}

} // namespace

void RegisterScriptGraphicsAPI(asIScriptEngine& engine)
{
    RegisterScriptGraphicsAPI(engine, GetLibraryCallingMode());
}

void RegisterScriptGraphicsAPI(asIScriptEngine& engine, EScriptCallingMode mode)
{
    CScriptRegistrar registrar(engine, mode);
    engine.SetDefaultNamespace("Vs::Graphics");
    RegisterEnumerations(engine);
    RegisterValueTypes(engine);
    RegisterBitmap(registrar);
    RegisterSettingsPathAndTransform(registrar);
    RegisterPatterns(registrar);
    RegisterSelectorFactoryAndFont(registrar);
    RegisterContext(registrar);
    registrar.ObjectFunction<&BuildContext>("Bitmap", "Context@ BuildContext()");
    registrar.Function<&GetCurrentContext>("Context@ GetCurrentContext()");
    engine.SetDefaultNamespace("");
}

} // namespace Vesk::AngelScriptEngine
