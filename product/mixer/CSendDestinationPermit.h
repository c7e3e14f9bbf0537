#pragma once
// Whether a send filter may connect to its destination. A connection to the loopback always
// starts; so does one to any address while the filter's settings are the user's own of this
// session. Once a document (a state, a preset, a project) was read into the filter, a destination
// outside this machine starts only when the user allowed it (AllowedSendDestinations, in the
// preferences, which no document writes): until then the filter shows kWaitingStatus and the
// user is asked, once, in an open editor ("This project sends bus B1 to 198.51.100.7:8010").
// The answer "Allow" keeps the destination for every later session, and the waiting filter takes
// it at its next run. A document's wish is not the user's choice: the user's own audio leaves the
// machine only for an address the user chose or allowed.
//
// SetBusName: set-up only. NoteDocumentRead: any thread, the audio thread included (one atomic
// store). MayConnect and HasNewAnswer: the filter's client thread.
#include <atomic>
#include <cstdint>
#include <string>

namespace Vesk::Audio::Plugin {
class CEditorQuestions;
}

namespace Vesk::Audio::DSP::Filters {

class CSendDestinationPermit {
public:
    static constexpr const char* kWaitingStatus = "[WAITING FOR PERMISSION]";
    static constexpr const char* kTitle = "Send Audio to Another Computer?";
    static constexpr const char* kDontAllowButton = "Don't Allow";
    static constexpr const char* kAllowButton = "Allow";

    CSendDestinationPermit() = default;
    // A copy (a cloned filter) keeps the bus name and whether a document was read.
    CSendDestinationPermit(const CSendDestinationPermit& other);
    CSendDestinationPermit& operator=(const CSendDestinationPermit&) = delete;

    // The bus the question names ("B1").
    void SetBusName(std::string name) { m_busName = std::move(name); }
    // Where the question goes (not owned; by default the process's).
    void SetQuestions(Plugin::CEditorQuestions* questions) { m_questions = questions; }
    // The settings the filter receives next come from a document, and so do those after them.
    void NoteDocumentRead() noexcept { m_documentRead.store(true, std::memory_order_release); }
    [[nodiscard]] bool WasDocumentRead() const { return m_documentRead.load(std::memory_order_acquire); }

    // Whether the filter may connect to host and port; when not, the user is asked (once for the
    // destination) and the filter waits.
    [[nodiscard]] bool MayConnect(const std::string& host, int port);
    // A destination was allowed since the filter began to wait: it should look again.
    [[nodiscard]] bool HasNewAnswer();

    // Whether the host names this machine's loopback ("localhost", 127.0.0.0/8, ::1 and its IPv4
    // form); names are not resolved, so any other name counts as outside.
    [[nodiscard]] static bool IsLoopback(const std::string& host);
    // The question's text for the bus and the destination.
    [[nodiscard]] static std::string QuestionText(const std::string& busName, const std::string& host, int port);

private:
    void Ask(const std::string& host, int port);

    std::string m_busName = "B1";
    std::atomic<bool> m_documentRead{false};
    Plugin::CEditorQuestions* m_questions = nullptr;
    // Client thread: waiting since this many destinations had been allowed in the process.
    bool m_waiting = false;
    std::uint64_t m_waitingSince = 0;
};

} // namespace Vesk::Audio::DSP::Filters
