/*
 * Holds the font record and decides when two records mean the same font. Setters notify only on a
 * real change, so repeating a value does not reach the listeners. KeyEquals and KeyHash serve
 * together as the key of a hash map.
 */
#include "framework/graphics/CFontDescription.h"

#include <cmath>
#include <cstring>

namespace Vesk::Graphics {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

int PointSizeOf(const IFontDescription& d)
{
    return d.GetSizeUnit() == kFontSizeInPixels ? ToPointSize(d.GetSize()) : d.GetSize();
}

} // namespace

int ToPointSize(int cellSize)
{
    // Rounds up: 13 x 0.75 = 9.75 gives 10, while 15 and 16 both give 12.
    return static_cast<int>(std::ceil(cellSize * 0.75));
}

void CFontDescription::SetFaceName(const char* name)
{
    if (m_faceName == (name ? name : ""))
        return;
    m_faceName = name ? name : "";
    NotifyChanged();
}

void CFontDescription::SetSize(int size, int unit)
{
    if (m_size == size && m_sizeUnit == unit)
        return;
    m_size = size;
    m_sizeUnit = unit;
    NotifyChanged();
}

void CFontDescription::CopyFrom(const IFontDescription& other)
{
    // Quality, underline and style flag are outside the key, so a difference in these alone copies
    // nothing and notifies nobody.
    if (&other == this || KeyEquals(*this, other))
        return;
    m_faceName = other.GetFaceName() ? other.GetFaceName() : "";
    m_size = other.GetSize();
    m_sizeUnit = other.GetSizeUnit();
    m_italic = other.IsItalic();
    m_quality = other.GetQuality();
    m_styleFlag = other.GetStyleFlag();
    m_underline = other.IsUnderline();
    m_weight = other.GetWeight();
    NotifyChanged();
}

// Both sizes are converted to points before comparing, so that the equality is transitive
// across units.
bool CFontDescription::KeyEquals(const IFontDescription& a, const IFontDescription& b)
{
    const char* fa = a.GetFaceName() ? a.GetFaceName() : "";
    const char* fb = b.GetFaceName() ? b.GetFaceName() : "";
    return std::strcmp(fa, fb) == 0 && PointSizeOf(a) == PointSizeOf(b) && a.GetWeight() == b.GetWeight() &&
           a.IsItalic() == b.IsItalic();
}

std::uint64_t CFontDescription::KeyHash(const IFontDescription& description)
{
    std::uint64_t hash = kFnvOffsetBasis;
    // Equal keys have equal face names and therefore equal hashes. Fonts that differ only in size,
    // weight or italic share a hash, and KeyEquals tells them apart. A null name hashes like an
    // empty one.
    for (const char* p = description.GetFaceName(); p && *p; ++p) {
        hash ^= static_cast<unsigned char>(*p);
        hash *= kFnvPrime;
    }
    return hash;
}

} // namespace Vesk::Graphics
