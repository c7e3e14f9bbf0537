#pragma once
// What one parse may make the parser do beyond what a document says outright: elements replayed
// from recordings, REPEAT iterations (nested REPEATs included), text the pre-processor produces,
// bytes of documents read and characters the XML reader hands over. Each budget is spent as the
// parse goes; a spending that would pass its limit is refused, and the first refusal of each budget
// in a parse is logged (type 0) with the budget's message. Main thread.
#include "framework/core/core/IMessageLog.h"

#include <array>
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

class CParseBudget {
public:
    enum EKind { kReplayedElements, kRepeatIterations, kProducedText, kDocumentBytes, kReadCharacters, kKindCount };

    CParseBudget();

    // Everything unspent and every limit back at its default (a limit set lower stays).
    void Reset();
    // A limit below the default (tests); never above it.
    void LowerLimit(EKind kind, long long limit);
    [[nodiscard]] long long GetLimit(EKind kind) const { return m_entries[kind].limit; }
    [[nodiscard]] long long GetSpent(EKind kind) const { return m_entries[kind].spent; }

    // Spends amount when it fits what is left; otherwise spends nothing, logs the kind's message the
    // first time in this parse and returns false.
    [[nodiscard]] bool Spend(EKind kind, long long amount, Core::IMessageLog* log);
    // Whether a spending of this kind was refused in this parse.
    [[nodiscard]] bool WasRefused(EKind kind) const { return m_entries[kind].refused; }

private:
    struct SEntry {
        long long limit = 0;
        long long spent = 0;
        bool refused = false;
    };
    std::array<SEntry, kKindCount> m_entries;
};

} // namespace Vesk::AppEngine
