/*
 * Lays out one-line texts with Pango and finds them again by a byte key. Get turns the cairo
 * context into a slot and a key, looks the key up, and on a miss makes a layout and stores it
 * unless the text is too long. m_key, m_lastSlot and m_lastEntry carry the result of Get to the
 * calls about the last Get, so those must follow it with no other lookup between. A key starts
 * with its slot's id, which lets DropSlot find what belongs to the slot.
 */
#include "framework/graphics/CTextLayoutCache.h"

#include "framework/graphics/Fonts.h"
#include "framework/graphics/native/CNativeFont.h"

#include <cstring>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace Vesk::Graphics {

namespace {

// Layouts kept per thread, transforms and font options kept at once, and the longest text kept
// (a longer one is laid out for the one call).
constexpr std::size_t kMaxLayouts = 256;
constexpr std::size_t kMaxSlots = 4;
constexpr std::size_t kMaxKeptTextBytes = 1024;

// The family, slant, weight and size of the context's font, as Pango takes them.
struct FontRequest {
    const char* family = "sans-serif";
    PangoStyle style = PANGO_STYLE_NORMAL;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    double size = 10.0;
};

FontRequest ReadFont(cairo_t* cr)
{
    // The family pointer is borrowed from the face or its traits, so a request must be used before
    // the context's font changes. A face of neither kind tested here keeps the defaults, apart
    // from the size.
    FontRequest request;
    cairo_font_face_t* face = cairo_get_font_face(cr);
    if (const CNativeFont::FaceTraits* traits = CNativeFont::GetFaceTraits(face)) {
        if (!traits->family.empty())
            request.family = traits->family.c_str();
        request.style = (traits->traits & 1) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL;
        request.weight = (traits->traits & 2) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL;
    } else if (face && cairo_font_face_get_type(face) == CAIRO_FONT_TYPE_TOY) {
        const char* family = cairo_toy_font_face_get_family(face);
        if (family && *family)
            request.family = family;
        request.style = cairo_toy_font_face_get_slant(face) == CAIRO_FONT_SLANT_NORMAL ? PANGO_STYLE_NORMAL : PANGO_STYLE_ITALIC;
        request.weight = cairo_toy_font_face_get_weight(face) == CAIRO_FONT_WEIGHT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL;
    }
    cairo_matrix_t fontMatrix;
    cairo_get_font_matrix(cr, &fontMatrix);
    request.size = fontMatrix.yy;
    return request;
}

PangoFontDescription* DescribeFont(const FontRequest& font)
{
    PangoFontDescription* description = pango_font_description_new();
    // Pango does not copy this family name, so it must live as long as the description; MakeLayout
    // frees the description before it returns.
    pango_font_description_set_family_static(description, font.family);
    pango_font_description_set_style(description, font.style);
    pango_font_description_set_weight(description, font.weight);
    // Pango counts in 1/1024 units, so a size of 12 becomes 12288; a size of zero or less becomes
    // the smallest unit, 1.
    pango_font_description_set_absolute_size(description, font.size > 0.0 ? font.size * PANGO_SCALE : 1.0);
    return description;
}

template <class T>
void AppendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

char* PutBytes(char* at, const void* value, std::size_t bytes)
{
    if (bytes > 0)
        std::memcpy(at, value, bytes);
    return at + bytes;
}

bool SameLinearPart(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy;
}

} // namespace

// One Pango context per transform (its linear part: moving text does not lay it out again) and
// font options.
struct CTextLayoutCache::Slot {
    std::uint32_t id = 0;
    cairo_matrix_t matrix{};
    cairo_font_options_t* options = nullptr;
    PangoContext* context = nullptr;

    ~Slot()
    {
        if (context)
            g_object_unref(context);
        if (options)
            cairo_font_options_destroy(options);
    }
};

CTextLayoutCache& CTextLayoutCache::ForThisThread()
{
    static thread_local CTextLayoutCache cache;
    return cache;
}

CTextLayoutCache::CTextLayoutCache()
    : m_fontMap(pango_cairo_font_map_new()), m_fontFilesGeneration(GetFontFilesGeneration()),
      m_surfaceOptions(cairo_font_options_create()), m_contextOptions(cairo_font_options_create())
{
}

CTextLayoutCache::~CTextLayoutCache()
{
    Clear();
    m_slots.clear();
    if (m_fontMap)
        g_object_unref(m_fontMap);
    cairo_font_options_destroy(m_surfaceOptions);
    cairo_font_options_destroy(m_contextOptions);
}

void CTextLayoutCache::Clear()
{
    if (m_transient) {
        g_object_unref(m_transient);
        m_transient = nullptr;
    }
    // The map holds bare pointers, so the layouts are released before their entries go.
    // m_lastEntry points into this map and is reset too; the slots stay, and with them m_lastSlot.
    for (auto& [key, entry] : m_layouts)
        g_object_unref(entry.layout);
    m_layouts.clear();
    m_ages.clear();
    m_fontExtents.clear();
    m_lastEntry = nullptr;
}

// Fonts registered since the last call become visible to this thread's font map.
void CTextLayoutCache::FollowFontFiles()
{
    unsigned const generation = GetFontFilesGeneration();
    if (generation == m_fontFilesGeneration)
        return;
    m_fontFilesGeneration = generation;
    // Layouts and contexts made with the old font set go first, then the font map is told that its
    // configuration changed. The check skips font maps that are not Fontconfig ones.
    Clear();
    m_lastSlot = nullptr;
    m_slots.clear();
    if (PANGO_IS_FC_FONT_MAP(m_fontMap))
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(m_fontMap));
}

CTextLayoutCache::Slot* CTextLayoutCache::FindSlot(cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_surface_get_font_options(cairo_get_target(cr), m_surfaceOptions);
    cairo_get_font_options(cr, m_contextOptions);
    // Options set on the context override the surface's. Both objects are scratch space reused at
    // each call, so a new slot needs its own copy.
    cairo_font_options_merge(m_surfaceOptions, m_contextOptions);
    for (auto& slot : m_slots) {
        if (SameLinearPart(slot->matrix, matrix) && cairo_font_options_equal(slot->options, m_surfaceOptions))
            return slot.get();
    }
    cairo_font_options_t* options = cairo_font_options_copy(m_surfaceOptions);
    // New slots go to the back and lookups do not reorder them, so index 0 is the slot made first,
    // not the least recently used.
    if (m_slots.size() >= kMaxSlots)
        DropSlot(0);
    auto slot = std::make_unique<Slot>();
    // The id counts up; an index would shift when a slot is dropped and then match another slot's
    // keys.
    slot->id = m_nextSlotId++;
    slot->matrix = matrix;
    slot->options = options;
    slot->context = pango_font_map_create_context(m_fontMap);
    // Pango orders the fields xx, xy, yx, yy and cairo xx, yx, xy, yy, so they are passed one by
    // one. The translation is zero because the slot serves text at any place.
    PangoMatrix const linear{matrix.xx, matrix.xy, matrix.yx, matrix.yy, 0.0, 0.0};
    pango_context_set_matrix(slot->context, &linear);
    pango_cairo_context_set_font_options(slot->context, options);
    m_slots.push_back(std::move(slot));
    return m_slots.back().get();
}

void CTextLayoutCache::DropSlot(std::size_t index)
{
    std::string prefix;
    AppendBytes(prefix, m_slots[index]->id);
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            g_object_unref(it->second.layout);
            // The age is erased while the entry that holds its iterator still exists.
            m_ages.erase(it->second.age);
            it = m_layouts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_fontExtents.begin(); it != m_fontExtents.end();)
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? m_fontExtents.erase(it) : std::next(it);
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(index));
    m_lastSlot = nullptr;
    m_lastEntry = nullptr;
}

void CTextLayoutCache::ComposeKey(cairo_t* cr, const Slot& slot, const char* text, std::size_t bytes)
{
    FontRequest const font = ReadFont(cr);
    // The slot, slant, weight and size as bytes, the family and its terminator, then the text,
    // written in place: the key is composed at every call.
    std::size_t const familyBytes = std::strlen(font.family) + 1;
    // The family's terminator keeps family and text apart. With 4-byte enums the fixed fields take
    // 20 bytes, so for the family "Sans" the font part is 25 bytes, the length m_lastFontKeyBytes
    // then holds.
    m_key.resize(sizeof slot.id + sizeof font.style + sizeof font.weight + sizeof font.size + familyBytes + bytes);
    char* at = m_key.data();
    at = PutBytes(at, &slot.id, sizeof slot.id);
    at = PutBytes(at, &font.style, sizeof font.style);
    at = PutBytes(at, &font.weight, sizeof font.weight);
    at = PutBytes(at, &font.size, sizeof font.size);
    at = PutBytes(at, font.family, familyBytes);
    m_lastFontKeyBytes = static_cast<std::size_t>(at - m_key.data());
    PutBytes(at, text, bytes);
}

PangoLayout* CTextLayoutCache::MakeLayout(cairo_t* cr, Slot& slot, const char* text, std::size_t bytes)
{
    FontRequest const font = ReadFont(cr);
    PangoLayout* layout = pango_layout_new(slot.context);
    // Newlines in the text do not start new paragraphs, so the layout stays one line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoFontDescription* description = DescribeFont(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text, static_cast<int>(bytes));
    return layout;
}

void CTextLayoutCache::Evict()
{
    // Runs before an insertion: a full cache of 256 goes down to 255, and the new layout makes it
    // 256 again.
    while (m_layouts.size() >= kMaxLayouts && !m_ages.empty()) {
        auto found = m_layouts.find(m_ages.back());
        if (found != m_layouts.end()) {
            g_object_unref(found->second.layout);
            m_layouts.erase(found);
        }
        m_ages.pop_back();
    }
}

CTextLayoutCache::Slot* CTextLayoutCache::Prepare(cairo_t* cr, const char* text, std::size_t bytes)
{
    m_lastSlot = nullptr;
    m_lastEntry = nullptr;
    if (!cr || !m_fontMap || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // This may delete slots, so it comes before FindSlot picks one.
    FollowFontFiles();
    Slot* slot = FindSlot(cr);
    ComposeKey(cr, *slot, text, bytes);
    return slot;
}

PangoLayout* CTextLayoutCache::Get(cairo_t* cr, const char* text, std::size_t bytes)
{
    m_lastSlot = nullptr;
    m_lastEntry = nullptr;
    if (m_transient) {
        g_object_unref(m_transient);
        m_transient = nullptr;
    }
    if (!text)
        bytes = 0;
    // g_utf8_validate also refuses a zero byte inside the counted length. The length bound keeps
    // MakeLayout's cast to int in range.
    if (bytes > static_cast<std::size_t>(G_MAXINT / 2) || !g_utf8_validate(text ? text : "", static_cast<gssize>(bytes), nullptr))
        return nullptr;
    Slot* slot = Prepare(cr, text ? text : "", bytes);
    if (!slot)
        return nullptr;
    m_lastSlot = slot;
    auto found = m_layouts.find(m_key);
    if (found != m_layouts.end()) {
        // Splicing moves the list node without invalidating the iterator kept in the entry.
        m_ages.splice(m_ages.begin(), m_ages, found->second.age);
        m_lastEntry = &found->second;
        return found->second.layout;
    }
    PangoLayout* layout = MakeLayout(cr, *slot, text ? text : "", bytes);
    // m_lastEntry stays null for a long text, so its extents are not kept, while m_lastSlot still
    // serves the font extents.
    if (bytes > kMaxKeptTextBytes) {
        m_transient = layout;
        return layout;
    }
    Evict();
    m_ages.push_front(m_key);
    // Elements of an unordered_map stay in place when it grows, so m_lastEntry holds until its
    // entry is erased.
    m_lastEntry = &m_layouts.emplace(m_key, Entry{layout, m_ages.begin(), false, {}}).first->second;
    return layout;
}

const TextLineExtents* CTextLayoutCache::KeptExtentsOfLastGet() const
{
    return m_lastEntry && m_lastEntry->measured ? &m_lastEntry->extents : nullptr;
}

void CTextLayoutCache::KeepExtentsOfLastGet(const TextLineExtents& extents)
{
    if (!m_lastEntry)
        return;
    m_lastEntry->extents = extents;
    m_lastEntry->measured = true;
}

bool CTextLayoutCache::GetFontExtents(cairo_t* cr, double& ascent, double& descent)
{
    // With an empty text the key is the font part alone. Prepare also clears m_lastSlot, so
    // GetFontExtentsOfLastGet comes through here until the next successful Get.
    Slot* slot = Prepare(cr, "", 0);
    if (!slot)
        return false;
    LookUpFontExtents(cr, *slot, ascent, descent);
    return true;
}

bool CTextLayoutCache::GetFontExtentsOfLastGet(cairo_t* cr, double& ascent, double& descent)
{
    if (!m_lastSlot || !cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return GetFontExtents(cr, ascent, descent);
    // Cuts the text off the key composed by Get; cutting again changes nothing, so repeated calls
    // work.
    m_key.resize(m_lastFontKeyBytes);
    LookUpFontExtents(cr, *m_lastSlot, ascent, descent);
    return true;
}

void CTextLayoutCache::LookUpFontExtents(cairo_t* cr, Slot& slot, double& ascent, double& descent)
{
    auto found = m_fontExtents.find(m_key);
    if (found == m_fontExtents.end()) {
        // The line of a space: set in the font itself, measured as drawn text is (Pango's font
        // metrics do not follow a scaled context).
        PangoLayout* layout = MakeLayout(cr, slot, " ", 1);
        PangoRectangle logical{};
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
        g_object_unref(layout);
        // Pango measures from the baseline with y downwards: a y of -12288 and a height of 15360
        // give an ascent of 12 and a descent of 3.
        std::pair<double, double> const extents{-static_cast<double>(logical.y) / PANGO_SCALE,
                                                static_cast<double>(logical.height + logical.y) / PANGO_SCALE};
        // These entries have no ages, so a full map of 256 is emptied whole.
        if (m_fontExtents.size() >= kMaxLayouts)
            m_fontExtents.clear();
        found = m_fontExtents.emplace(m_key, extents).first;
    }
    ascent = found->second.first;
    descent = found->second.second;
}

} // namespace Vesk::Graphics
