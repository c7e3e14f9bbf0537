#pragma once
// A program of another maker run to its end under `timeout` (no shell): its standard input read
// from a text, its standard output and error kept in files of a folder, and its environment the
// test program's with some variables set or replaced. The wait is for the child's end, which
// `timeout` bounds: past the time limit the child gets SIGTERM, five seconds later SIGKILL.
#include <string>
#include <utility>
#include <vector>

namespace Vesk::TestSupport {

// Whether a module of this build can load into another maker's program: a ThreadSanitizer build's
// modules need the sanitizer's runtime from the program's start, which no peer has.
constexpr bool kPeersLoadOurModules =
#if defined(__SANITIZE_THREAD__)
    false;
#else
    true;
#endif
constexpr const char* kPeersCannotLoadText = "a ThreadSanitizer build's modules cannot load into other programs";

class CTimedChild {
public:
    struct SResult {
        bool started = false;
        // The exit status; 124 when the time limit ended the child, 128 + n for signal n.
        int status = -1;
        std::string out;
        std::string err;

        [[nodiscard]] bool TimedOut() const { return status == 124 || status == 137; }
        // Whether a sanitizer reported an error (our modules carry one into the peer).
        [[nodiscard]] bool HasSanitizerReport() const;
        // The status and both outputs for a failure message, a run of equal lines given once.
        [[nodiscard]] std::string Describe() const;
    };

    // folder holds the input and output files (named after the first argument's file name).
    CTimedChild(std::string folder, int seconds) : m_folder(std::move(folder)), m_seconds(seconds) {}

    // Sets (or replaces) one variable of the child's environment.
    void SetEnvironment(const std::string& name, const std::string& value);
    void SetInput(const std::string& text) { m_input = text; }

    [[nodiscard]] SResult Run(const std::vector<std::string>& arguments) const;

    // Whether an executable file of that path exists.
    static bool IsInstalled(const std::string& path);

private:
    std::vector<std::string> Environment() const;

    std::string m_folder;
    int m_seconds;
    std::string m_input;
    std::vector<std::pair<std::string, std::string>> m_environment;
};

} // namespace Vesk::TestSupport
