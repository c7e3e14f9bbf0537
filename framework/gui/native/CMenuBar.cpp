/*
 * Measures the menu titles once at construction, then paints and hit-tests from that stored
 * layout. A press runs Open, which blocks in a popup through OpenOne; meanwhile MoveWhileOpen may
 * leave another title in m_next, and Open goes on with it after the popup returns. The window, and
 * this bar with it, can vanish during a popup, so the code after one checks for that before
 * touching members.
 */
#include "framework/gui/native/CMenuBar.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/native/CNativeFont.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CairoColor.h"
#include <cairo.h>
#include <memory>

namespace Vesk::GUI::Native {

namespace {

constexpr double kPadding = 10.0;
constexpr double kFontSize = 13.0;
constexpr double kBaseline = 16.0;

// The UI font on a context, released with the context's user.
struct CFontUse {
    explicit CFontUse(cairo_t* cr) : font(Graphics::CNativeFont::CreateUIFont())
    {
        // Without a font the context keeps its current face; the size is set either way.
        if (font)
            cairo_set_font_face(cr, font->GetFace());
        cairo_set_font_size(cr, kFontSize);
    }
    ~CFontUse()
    {
        if (font)
            font->Release();
    }
    CFontUse(const CFontUse&) = delete;
    CFontUse& operator=(const CFontUse&) = delete;
    Graphics::CNativeFont* font;
};

} // namespace

// Layout reads m_menu and m_applicationName, so both must stay declared before m_titles. Later
// changes to the menu don't reach the stored titles.
CMenuBar::CMenuBar(CNativeWindow& window, CNativeMenu& menu, std::string applicationName)
    : m_window(window), m_menu(menu), m_applicationName(std::move(applicationName)), m_titles(Layout(m_menu, m_applicationName))
{
}

void CMenuBar::MeasureAhead(CNativeMenu& menu, const std::string& applicationName)
{
    (void)Layout(menu, applicationName);
}

std::vector<CMenuBar::STitle> CMenuBar::Layout(CNativeMenu& menu, const std::string& applicationName)
{
    std::vector<STitle> titles;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    {
        // The inner block ends the font's use before the context is destroyed.
        const CFontUse font(cr);
        double left = 0.0;
        for (int index = 0; index < menu.GetItemCount(); ++index) {
            const NativeMenuItem& item = *menu.GetItem(index);
            if (!item.submenu || item.hidden)
                continue;
            std::string text = item.submenu->GetTitle().empty() ? applicationName : item.submenu->GetTitle();
            if (text.empty())
                text = item.title;
            const double width = Graphics::GetTextLineExtents(cr, text.data(), text.size()).logical.width + 2.0 * kPadding;
            // Keeps the menu's own index, since skipped items make the two differ: sub-menus at
            // items 0 and 2 become titles 0 and 1. Text widths of 30 and 40 give widths of 50 and
            // 60, at left edges 0 and 50.
            titles.push_back({index, std::move(text), left, width});
            left += width;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return titles;
}

bool CMenuBar::GetTitle(int index, std::string& title, double& left, double& width) const
{
    // On false the output arguments are left as they were.
    if (index < 0 || index >= static_cast<int>(m_titles.size()))
        return false;
    const STitle& entry = m_titles[static_cast<size_t>(index)];
    title = entry.text;
    left = entry.left;
    width = entry.width;
    return true;
}

void CMenuBar::Paint(cairo_t* cr, double width) const
{
    cairo_save(cr);
    SetSourceRGB(cr, 0xE8E8E8);
    cairo_rectangle(cr, 0.0, 0.0, width, kHeight);
    cairo_fill(cr);
    SetSourceRGB(cr, 0xC0C0C0);
    cairo_rectangle(cr, 0.0, kHeight - 1.0, width, 1.0);
    cairo_fill(cr);
    const CFontUse font(cr);
    for (size_t at = 0; at < m_titles.size(); ++at) {
        const STitle& title = m_titles[at];
        const bool open = static_cast<int>(at) == m_open;
        if (open) {
            SetSourceRGB(cr, 0x3064D2);
            // One point shorter than the bar, so the line along the bottom stays visible under an
            // open title.
            cairo_rectangle(cr, title.left, 0.0, title.width, kHeight - 1.0);
            cairo_fill(cr);
        }
        SetSourceRGB(cr, open ? 0xFFFFFF : 0x000000);
        cairo_move_to(cr, title.left + kPadding, kBaseline);
        Graphics::ShowTextLine(cr, title.text.data(), title.text.size());
    }
    cairo_restore(cr);
}

int CMenuBar::TitleAt(double x) const
{
    // The right edge is exclusive, so a point on a shared border belongs to the title on its
    // right.
    for (size_t at = 0; at < m_titles.size(); ++at)
        if (x >= m_titles[at].left && x < m_titles[at].left + m_titles[at].width)
            return static_cast<int>(at);
    return -1;
}

bool CMenuBar::Press(double x)
{
    const int index = TitleAt(x);
    if (index < 0)
        return false;
    // The bar may be gone when this returns, so no member is used after it.
    Open(index);
    return true;
}

bool CMenuBar::MoveWhileOpen(double x)
{
    const int index = TitleAt(x);
    // One switch is accepted per open menu: with title 0 open, the first move over title 1 sets
    // m_next and answers true, and further moves answer false until Open takes it up.
    if (m_open < 0 || index < 0 || index == m_open || m_next >= 0)
        return false;
    m_next = index;
    return true;
}

void CMenuBar::Open(int index)
{
    // A loop rather than nested popups: each menu has closed before the next one opens. On false
    // the bar no longer exists, so m_next must not be read.
    for (int next = index; next >= 0;) {
        m_next = -1;
        if (!OpenOne(next))
            return;
        next = m_next;
        m_next = -1;
    }
}

bool CMenuBar::OpenOne(int index)
{
    const STitle title = m_titles[static_cast<size_t>(index)];
    const NativeMenuItem* item = m_menu.GetItem(title.item);
    // Nothing to open counts as done, with m_open unchanged; false is kept for a lost window.
    if (!item || !item->submenu || item->submenu->IsPoppedUp())
        return true;
    CNativeMenu* submenu = item->submenu;
    // The window follows the window manager's moves; it is asked once more now.
    (void)m_window.SyncScreenOrigin();
    double x = 0.0;
    double y = 0.0;
    m_window.GetScreenOrigin(x, y);
    const double scale = m_window.GetBackingScaleFactor();
    // Titles are in points and are scaled to screen units. With an origin of (100, 300), a scale
    // of 2 and a title at 50 that is 60 wide, the anchor is at (200, 252), 120 wide and 48 high,
    // directly above the content.
    const NativeRect anchor{x + title.left * scale, y - kHeight * scale, title.width * scale, kHeight * scale};
    m_open = index;
    // Painted before the popup blocks, so the title is highlighted while its menu is open.
    m_window.RepaintMenuBar();
    // The chosen command may close the window, and the bar with it.
    const std::weak_ptr<bool> alive = m_window.GetAliveToken();
    (void)submenu->Popup(CNativeLoop::Main(), anchor.x, y, m_window.GetContentView(), -1, &anchor);
    if (alive.expired())
        return false;
    m_open = -1;
    m_window.RepaintMenuBar();
    return true;
}

} // namespace Vesk::GUI::Native
