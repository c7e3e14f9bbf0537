#pragma once

#include "framework/graphics/CairoText.h"

#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;

namespace Vesk::Graphics {

// The Pango layouts of one thread's one-line texts. A layout is made for the font, transform and
// font options a cairo context holds at the time of the call (the font face and size selected
// into it), so that whatever selects a font into a context keeps working unchanged, and the same
// layout serves measuring and drawing: what is measured is what is drawn. Layouts are kept, most
// recently used first, so that a repaint does not shape its texts again.
//
// A kept layout also keeps what its line measured, once measured, so that measuring the same text
// in the same font, transform and options again costs a lookup; what it keeps goes with the layout.
// The cache is bounded whatever the texts: at most 256 layouts of texts up to 1,024 bytes, the
// least recently used dropped first; a longer text is laid out and measured anew at each call.
//
// Each thread has its own cache with its own font map (Pango's font maps are not shared between
// threads), so any thread may lay out text; a cache is only ever used by its own thread.
class CTextLayoutCache {
public:
    // The calling thread's cache. Any thread.
    static CTextLayoutCache& ForThisThread();

    CTextLayoutCache();
    ~CTextLayoutCache();
    CTextLayoutCache(const CTextLayoutCache&) = delete;
    CTextLayoutCache& operator=(const CTextLayoutCache&) = delete;

    // The layout of the first bytes of the text in the context's font, or null when the text is
    // not valid UTF-8 or Pango has nothing to lay out with. Owned by the cache: valid until the
    // next call on this thread.
    [[nodiscard]] PangoLayout* Get(cairo_t* cr, const char* text, std::size_t bytes);
    // The ascent and descent of the context's font itself (not of fonts that stand in for
    // characters it lacks), in user units: the typographic line every text of the font shares.
    // False when the context cannot be used.
    [[nodiscard]] bool GetFontExtents(cairo_t* cr, double& ascent, double& descent);
    // GetFontExtents for the context of the last Get, read when Get read it: the context's
    // transform, font and options must not have changed since (a layout and its font's line
    // measured together read the context once).
    [[nodiscard]] bool GetFontExtentsOfLastGet(cairo_t* cr, double& ascent, double& descent);
    // The extents kept with the layout of the last Get, null when none are kept yet or that
    // layout is not kept (its text is too long).
    [[nodiscard]] const TextLineExtents* KeptExtentsOfLastGet() const;
    // Keeps extents measured on the layout of the last Get with that layout (nothing when it is
    // not kept), for as long as the layout is kept.
    void KeepExtentsOfLastGet(const TextLineExtents& extents);
    // Drops every layout (after the font set changed, or to measure from cold).
    void Clear();

private:
    struct Slot;
    struct Entry {
        PangoLayout* layout = nullptr;
        std::list<std::string>::iterator age;
        bool measured = false;
        TextLineExtents extents;
    };

    Slot* FindSlot(cairo_t* cr);
    void DropSlot(std::size_t index);
    void ComposeKey(cairo_t* cr, const Slot& slot, const char* text, std::size_t bytes);
    PangoLayout* MakeLayout(cairo_t* cr, Slot& slot, const char* text, std::size_t bytes);
    // The slot of the context (null when it cannot be used), with the key of its font and the
    // text composed in m_key.
    Slot* Prepare(cairo_t* cr, const char* text, std::size_t bytes);
    void Evict();
    void FollowFontFiles();
    // The font extents of the font key m_key holds (with no text after it) in the slot.
    void LookUpFontExtents(cairo_t* cr, Slot& slot, double& ascent, double& descent);

    PangoFontMap* m_fontMap = nullptr;
    unsigned m_fontFilesGeneration = 0;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::uint32_t m_nextSlotId = 1;
    std::unordered_map<std::string, Entry> m_layouts;
    std::unordered_map<std::string, std::pair<double, double>> m_fontExtents; // ascent, descent
    std::list<std::string> m_ages;                                            // most recently used first
    std::string m_key;
    // The slot and the length of the font part of m_key of the last Get (null slot: none since
    // the slots last changed).
    Slot* m_lastSlot = nullptr;
    std::size_t m_lastFontKeyBytes = 0;
    Entry* m_lastEntry = nullptr;       // the kept layout of the last Get (null: none, or not kept)
    PangoLayout* m_transient = nullptr; // a layout too long to keep, until the next call
    cairo_font_options_t* m_surfaceOptions;
    cairo_font_options_t* m_contextOptions;
};

} // namespace Vesk::Graphics
