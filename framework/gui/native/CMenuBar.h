#pragma once
// The application's menus as a Linux program shows them: a bar along the top of a window, above
// its content, with one title per sub-menu of the application's menu (the untitled application
// menu shows the application's name). A press on a title pops its menu up below the title. The
// window paints the bar and hands it the presses that land on it. Main thread.
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace Vesk::GUI::Native {

class CNativeMenu;
class CNativeWindow;

class CMenuBar {
public:
    static constexpr double kHeight = 24.0;

    // The menu (not owned) outlives the bar.
    CMenuBar(CNativeWindow& window, CNativeMenu& menu, std::string applicationName);
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;

    // Lays the bar's titles out as a bar of the menu does, for nothing but this thread's text
    // caches: a program whose main thread waits for other work before its window opens measures
    // the bar then, and the bar made with the window finds its font and titles laid out.
    static void MeasureAhead(CNativeMenu& menu, const std::string& applicationName);

    [[nodiscard]] CNativeMenu& GetMenu() const { return m_menu; }
    // Paints the bar across the width, in points, at the top of the context.
    void Paint(cairo_t* cr, double width) const;
    // A press at x points from the bar's left edge: the title there pops its menu up (the call
    // returns when the menu closes). False when no title is there.
    bool Press(double x);
    // The title of that sub-menu's index and its left edge and width in points; false past the end.
    bool GetTitle(int index, std::string& title, double& left, double& width) const;
    // The index of the title whose menu is open; -1 for none.
    [[nodiscard]] int GetOpenIndex() const { return m_open; }
    // While a title's menu is open, the pointer moved to x over the bar: over another title, that
    // title's menu opens once the open one has been dismissed (the caller dismisses it when this
    // answers true), as a desktop's menu bar does.
    [[nodiscard]] bool MoveWhileOpen(double x);

private:
    struct STitle {
        int item = 0;
        std::string text;
        double left = 0.0;
        double width = 0.0;
    };

    // One title per shown sub-menu, from the left.
    [[nodiscard]] static std::vector<STitle> Layout(CNativeMenu& menu, const std::string& applicationName);
    void Open(int index);
    // Pops one title's menu up; false when the window went while it was open.
    bool OpenOne(int index);
    [[nodiscard]] int TitleAt(double x) const;

    CNativeWindow& m_window;
    CNativeMenu& m_menu;
    std::string m_applicationName;
    std::vector<STitle> m_titles;
    int m_open = -1;
    int m_next = -1;
};

} // namespace Vesk::GUI::Native
