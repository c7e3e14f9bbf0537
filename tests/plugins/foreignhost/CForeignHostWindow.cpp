/*
 * Plays the host's part towards an embedded editor: it opens its own X connection, shows a plain
 * black window, and lets a test look at what is in it and send it input. Pictures come back as
 * CPicture, which can judge and save them without the server. Pointer and keys go through the
 * XTest extension, so they reach the editor as real input would. Requests that change something
 * end with XSync, so the server has handled them when the method returns, though the editor may
 * still have to react.
 */
#include "tests/plugins/foreignhost/CForeignHostWindow.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <set>

namespace Vesk::TestSupport::ForeignHost {

size_t CPicture::CountLit() const
{
    size_t lit = 0;
    // Only the low 24 bits hold colour; the top byte is masked off, so a black pixel with that
    // byte set still counts as dark.
    for (uint32_t pixel : pixels)
        lit += (pixel & 0xFFFFFFu) != 0 ? 1 : 0;
    return lit;
}

size_t CPicture::CountColours(size_t limit) const
{
    std::set<uint32_t> colours;
    for (uint32_t pixel : pixels) {
        colours.insert(pixel & 0xFFFFFFu);
        // Stops as soon as the answer is settled: with a limit of 3, a picture of thousands of
        // colours returns 3. The result says "at least this many" once it reaches the limit.
        if (colours.size() >= limit)
            break;
    }
    return colours.size();
}

bool CPicture::WritePPM(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (uint32_t pixel : pixels) {
        // Red is the highest of the three bytes: 0x00FF8040 is written as FF 80 40.
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    // Buffered data may be written only now, so a full disk can show up here first.
    return std::fclose(file) == 0;
}

CForeignHostWindow::CForeignHostWindow(const char* displayName, int width, int height, int x, int y)
{
    m_display = XOpenDisplay(displayName);
    // The display stays null when the connection fails. Only the destructor tests for that, so the
    // other methods need a window whose connection was opened.
    if (m_display == nullptr)
        return;
    const int screen = DefaultScreen(m_display);
    m_window =
        XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(m_display, screen), BlackPixel(m_display, screen));
    // Has to come before the mapping; otherwise MapNotify could be missed and the loop below would
    // wait for ever.
    XSelectInput(m_display, m_window, StructureNotifyMask);
    XStoreName(m_display, m_window, "foreign host");
    XMapWindow(m_display, m_window);
    // XWindowEvent blocks until an event arrives. Other structure events are taken and dropped
    // until the window is mapped, which a later Grab relies on.
    for (XEvent event; XWindowEvent(m_display, m_window, StructureNotifyMask, &event), event.type != MapNotify;) {
    }
    XSync(m_display, False);
}

CForeignHostWindow::~CForeignHostWindow()
{
    if (m_display == nullptr)
        return;
    if (m_window != 0)
        XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

void CForeignHostWindow::DrainEvents()
{
    // XNextEvent would block on an empty queue, so XPending is asked before each one.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
    }
}

void CForeignHostWindow::Resize(int width, int height)
{
    XResizeWindow(m_display, m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(m_display, False);
}

std::vector<::Window> CForeignHostWindow::GetChildren() const
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<::Window> found;
    // A failed query leaves the result empty. The list belongs to Xlib, so it is copied before
    // XFree.
    if (XQueryTree(m_display, m_window, &root, &parent, &children, &count) != 0) {
        found.assign(children, children + count);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}

bool CForeignHostWindow::GetSize(::Window window, int& width, int& height) const
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool CForeignHostWindow::GetGeometry(::Window window, int& x, int& y, int& width, int& height) const
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_display, window, &attributes) == 0)
        return false;
    // The position is relative to the window's parent, so for a child of the host window it is the
    // offset inside that window.
    x = attributes.x;
    y = attributes.y;
    width = attributes.width;
    height = attributes.height;
    return true;
}

CPicture CForeignHostWindow::Grab(int width, int height) const
{
    CPicture picture;
    // The window must be viewable and the rectangle must lie inside it and on the screen, or the
    // server answers with BadMatch, which ends the process under Xlib's default error handler.
    // Visible child windows are part of the image, which is how the editor gets into the picture.
    XImage* image =
        XGetImage(m_display, m_window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return picture;
}

void CForeignHostWindow::MovePointer(int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    ::Window child = 0;
    // The fake motion takes root coordinates. With the window at (100, 50), the point (10, 20)
    // becomes (110, 70).
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event happens at
    // once.
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
    XSync(m_display, False);
}

void CForeignHostWindow::Click(int x, int y)
{
    // The button events carry no position, so the pointer has to be in place first.
    MovePointer(x, y);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

void CForeignHostWindow::PressKey(unsigned long keysym)
{
    // A key event names a key and not a character. No modifier is pressed here, so a keysym that
    // needs Shift arrives as the key's unshifted one. The event goes where the server's input
    // focus is, not to m_window as such.
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}

} // namespace Vesk::TestSupport::ForeignHost
