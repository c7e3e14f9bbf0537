#pragma once
// The window side of a host that knows nothing of our toolkit: plain Xlib on a connection of its
// own, a top-level window the plug-in's editor is opened in, pictures of it and input through
// XTest, as a Linux host would give them.
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vesk::TestSupport::ForeignHost {

// One grab of a window: 0xRRGGBB per pixel, rows from the top.
struct CPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    [[nodiscard]] uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    // How many pixels are not black.
    [[nodiscard]] size_t CountLit() const;
    // How many different colours it has (up to the limit).
    [[nodiscard]] size_t CountColours(size_t limit) const;
    // Writes it as a binary PPM (a person can look at it); false when the file cannot be written.
    bool WritePPM(const std::string& path) const;
};

class CForeignHostWindow {
public:
    // Connects to the display and makes a mapped top-level window of that size, its top-left corner
    // at that place of the screen.
    CForeignHostWindow(const char* displayName, int width, int height, int x = 0, int y = 0);
    ~CForeignHostWindow();
    CForeignHostWindow(const CForeignHostWindow&) = delete;
    CForeignHostWindow& operator=(const CForeignHostWindow&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_display != nullptr && m_window != 0; }
    [[nodiscard]] Display* GetDisplay() const { return m_display; }
    [[nodiscard]] ::Window GetWindow() const { return m_window; }
    // The window id the way the formats hand it to an editor.
    [[nodiscard]] void* GetHandle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(m_window)); }
    [[nodiscard]] int GetFileDescriptor() const { return ConnectionNumber(m_display); }
    // Reads and drops the events of the host's own connection.
    void DrainEvents();

    void Resize(int width, int height);
    // The children of the host's window (as the server has them now).
    [[nodiscard]] std::vector<::Window> GetChildren() const;
    // False when the window is gone.
    bool GetSize(::Window window, int& width, int& height) const;
    // Where a window stands inside its parent, and its size; false when it is gone.
    bool GetGeometry(::Window window, int& x, int& y, int& width, int& height) const;
    [[nodiscard]] CPicture Grab(int width, int height) const;

    // A click of the first button and a key (by keysym) at a point of the host's window, through
    // XTest.
    void Click(int x, int y);
    void MovePointer(int x, int y);
    void PressKey(unsigned long keysym);

private:
    Display* m_display = nullptr;
    ::Window m_window = 0;
};

} // namespace Vesk::TestSupport::ForeignHost
