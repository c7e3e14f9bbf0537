#pragma once
// Handing a URL to the desktop: the interface the skin engine opens URLs through, the check of
// which URLs a skin may open, and the opener that starts "xdg-open".
#include <string>

namespace Vesk::Platform::UrlOpener {

// Opens one URL with the desktop's handler for it. Any thread; an implementation that starts a
// program waits for it, so call it where a short wait does not matter.
class IUrlOpener {
public:
    // True when the handler accepted the URL.
    virtual bool OpenUrl(const char* url) = 0;
    virtual ~IUrlOpener() = default;
};

// Whether a skin may open the text: an http or https URL with a host, or a mailto URL with an
// address (schemes in any letter case). Everything else is refused: file URLs, paths, folders,
// other schemes, empty texts, and texts holding a control character or a blank.
[[nodiscard]] bool IsOpenableUrl(const char* text);

// Whether a local path may be handed to the desktop's opener on behalf of outside content (a
// skin): opening a document must never run code, so only a folder or a regular file that is no
// launcher or program qualifies: no execute bit, no ".desktop" name (in any letter case), no
// desktop entry by its content. FIFOs, devices, sockets and missing paths are refused. Links are
// resolved, and real receives the path they lead to (the one to hand over). Any thread; a file
// is opened without blocking to read its first bytes.
[[nodiscard]] bool IsOpenableDocument(const char* path, std::string& real);

// Starts the opener program through posix_spawn with the URL as its one argument, without a
// shell, and waits for it; true when the program exited with status 0. A URL that IsOpenableUrl
// refuses never reaches the program (false). Any thread; stateless.
class CXdgUrlOpener : public IUrlOpener {
public:
    // The program is looked up in PATH when its name holds no '/'; tests give a recorder.
    explicit CXdgUrlOpener(std::string program = "xdg-open") : m_program(std::move(program)) {}

    bool OpenUrl(const char* url) override;

private:
    const std::string m_program;
};

// The process's opener ("xdg-open"); it holds no state.
IUrlOpener& GetSystemUrlOpener();

} // namespace Vesk::Platform::UrlOpener
