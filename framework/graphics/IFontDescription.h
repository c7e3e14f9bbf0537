#pragma once

namespace Vesk::Graphics {

// Font qualities.
inline constexpr int kFontQualityDefault = 0;
inline constexpr int kFontQualityAntiAlias = 1;
inline constexpr int kFontQualityClearType = 2;
inline constexpr int kFontQualityNoAntiAlias = 3;
// Size units: 1 points, 0 a cell height in pixels (ceil(size x 0.75) points).
inline constexpr int kFontSizeInPixels = 0;
inline constexpr int kFontSizeInPoints = 1;

// A platform-neutral font record. Setters notify the description's listeners when they change a
// value. Used by one thread at a time.
class IFontDescription {
public:
    virtual void SetFaceName(const char* name) = 0;
    virtual const char* GetFaceName() const = 0;
    virtual void SetSize(int size, int unit) = 0;
    virtual int GetSize() const = 0;
    virtual int GetSizeUnit() const = 0;
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    virtual void SetStyleFlag(bool flag) = 0;
    virtual bool GetStyleFlag() const = 0;
    virtual ~IFontDescription() = default;
};

} // namespace Vesk::Graphics
