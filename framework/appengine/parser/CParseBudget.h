#pragma once
// What one parse may make the parser do beyond what a document says outright: elements replayed
// from recordings, REPEAT iterations (nested REPEATs included), text the pre-processor produces,
// documents and their bytes read, elements and characters the XML reader hands over, elements
// handed to the skin's handlers, and the time build-time scripts run. Each budget is spent as the
// parse goes; a spending that would pass its limit is refused, and the first refusal of each budget
// in a parse is logged (type 0) with the budget's message. A refused REPEAT or build-time script
// asks too much for itself only; every other refusal stops the parse: nothing more is read,
// replayed or handed to a handler. Together they keep a skin below 1 MB within seconds and a few
// hundred MB however it is written.
//
// One budget object serves a parse and every parse inside it: the parses of the collection items
// that a parse builds spend from it (they share it, CSkinParser::FollowParseOf), so that items
// times their content stays within one parse's budgets. A use (CUse) brackets a parse, or an update
// of a collection's items after the parse: the outermost use starts the budget afresh and names
// the log its refusals go to. Main thread.
#include "framework/core/core/IMessageLog.h"

#include <array>
#include <chrono>
#include <cstddef>

namespace Vesk::AppEngine {

// REPEAT iterations of one parse, nested REPEATs included (each REPEAT asks for all of its own at once).
inline constexpr long long kMaxRepeatIterations = 100000;
// Elements replayed from templates, REPEAT bodies and recorded content in one parse.
inline constexpr long long kMaxReplayedElements = 1000000;
// Bytes of text the pre-processor produces in one parse: substituted attribute values, the attribute
// values of replayed elements and the values stored in variables. One value is at most
// Containers::kMaxSubstitutedLength (1 MiB).
inline constexpr long long kMaxProducedTextBytes = 64LL << 20;
// Bytes of documents one parse reads: the files and the INCLUDE content texts.
inline constexpr long long kMaxDocumentBytesPerParse = 64LL << 20;
// Characters the XML reader hands over in one parse: attribute values (with the entities expanded in
// them) and entities expanded in content. The reader's entity-expansion limit counts expansions;
// this counts what they expand to.
inline constexpr long long kMaxReadCharacters = 64LL << 20;
// Documents one parse reads: the file itself, the INCLUDE files and the INCLUDE content texts (each
// costs a reader of its own).
inline constexpr long long kMaxDocumentsPerParse = 10000;
// Elements the XML reader hands over in one parse, from every document (recorded ones included).
inline constexpr long long kMaxReadElements = 250000;
// Elements handed to the handlers in one parse (every widget, model element and directive that
// reaches the handler path, unknown ones included): a skin builds an object for most of them, and
// 1,000,000 replayed widgets took minutes and gigabytes to build.
inline constexpr long long kMaxHandledElements = 50000;

class CParseBudget {
public:
    enum EKind {
        kReplayedElements,
        kRepeatIterations,
        kProducedText,
        kDocumentBytes,
        kReadCharacters,
        kDocuments,
        kReadElements,
        kHandledElements,
        kKindCount
    };

    // One use of the budget, for its lifetime. The outermost of nested uses resets the budget first
    // and its log (not owned, may be null) receives the refusals of every use inside it.
    class CUse {
    public:
        CUse(CParseBudget& budget, Core::IMessageLog* log);
        ~CUse();
        CUse(const CUse&) = delete;
        CUse& operator=(const CUse&) = delete;

    private:
        CParseBudget& m_budget;
    };

    CParseBudget();

    // Everything unspent and nothing refused; the limits stay.
    void Reset();
    // A limit below the default (tests); never above it.
    void LowerLimit(EKind kind, long long limit);
    [[nodiscard]] long long GetLimit(EKind kind) const { return m_entries[kind].limit; }
    [[nodiscard]] long long GetSpent(EKind kind) const { return m_entries[kind].spent; }
    [[nodiscard]] bool IsInUse() const { return m_uses > 0; }

    // Spends amount when it fits what is left; otherwise spends nothing, logs the kind's message the
    // first time since the budget was reset (in the log of the outermost use; in log outside any
    // use) and returns false.
    [[nodiscard]] bool Spend(EKind kind, long long amount, Core::IMessageLog* log)
    {
        SEntry& entry = m_entries[kind];
        if (amount >= 0 && amount <= entry.limit - entry.spent) {
            entry.spent += amount;
            return true;
        }
        return Refuse(kind, log);
    }

    // The time the build-time scripts may run together (the parser sets the script engine's run
    // budget).
    void SetScriptTimeLimit(std::chrono::milliseconds limit) { m_scriptLimit = limit; }
    [[nodiscard]] std::chrono::milliseconds GetScriptTimeLimit() const { return m_scriptLimit; }
    // The time left for the next build-time script; none left: logs the refusal the first time since
    // the budget was reset (as Spend does) and answers zero.
    [[nodiscard]] std::chrono::milliseconds TakeScriptTime(Core::IMessageLog* log);
    void SpendScriptTime(std::chrono::steady_clock::duration spent) { m_scriptSpent += spent; }
    // Whether a spending of this kind was refused in this parse.
    [[nodiscard]] bool WasRefused(EKind kind) const { return m_entries[kind].refused; }
    // Whether a refusal stopped the parse (any but a REPEAT's).
    [[nodiscard]] bool HasStoppedTheParse() const { return m_stopped; }

private:
    struct SEntry {
        long long limit = 0;
        long long spent = 0;
        bool refused = false;
    };
    [[nodiscard]] Core::IMessageLog* RefusalLog(Core::IMessageLog* log) const { return m_uses > 0 ? m_useLog : log; }
    // The refusal of a spending that does not fit: Spend past its every-element test.
    bool Refuse(EKind kind, Core::IMessageLog* log);

    std::array<SEntry, kKindCount> m_entries;
    bool m_stopped = false;
    int m_uses = 0;
    Core::IMessageLog* m_useLog = nullptr;
    std::chrono::milliseconds m_scriptLimit{0};
    std::chrono::steady_clock::duration m_scriptSpent{};
    bool m_scriptRefused = false;
};

} // namespace Vesk::AppEngine
