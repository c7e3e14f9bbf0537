/*
 * Keeps the accounts of a parse: for each kind a limit, the amount spent and whether it was
 * refused, with the script time counted apart. Spend calls Refuse when an amount does not fit, and
 * TakeScriptTime plays both parts for scripts; both find their log through RefusalLog. CUse counts
 * its nesting in m_uses, so inner parses add to the spending of the outer one. Reset forgets
 * spendings and refusals but leaves the limits.
 */
#include "framework/appengine/parser/CParseBudget.h"

#include <algorithm>
#include <string>

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kError = 0;

// Indexed by EKind, so the values must stand in the order of the enumerators.
constexpr long long kDefaultLimits[CParseBudget::kKindCount] = {
    kMaxReplayedElements, kMaxRepeatIterations,  kMaxProducedTextBytes, kMaxDocumentBytesPerParse,
    kMaxReadCharacters,   kMaxDocumentsPerParse, kMaxReadElements,      kMaxHandledElements,
};

std::string RefusalMessage(CParseBudget::EKind kind, long long limit)
{
    const std::string number = std::to_string(limit);
    switch (kind) {
    case CParseBudget::kReplayedElements:
        return "Too many replayed elements: a document may replay at most " + number + " elements";
    case CParseBudget::kRepeatIterations:
        return "REPEAT: more than " + number + " iterations asked in one parse (nested REPEATs included), nothing repeated";
    case CParseBudget::kProducedText:
        return "Too much substituted text: a document may produce at most " + number +
               " bytes of substituted values, replayed values and variables";
    case CParseBudget::kDocumentBytes: return "INCLUDE refused: a parse may read at most " + number + " bytes of documents";
    case CParseBudget::kReadCharacters:
        return "Document not read further: its attribute values and expanded entities pass " + number + " characters";
    case CParseBudget::kDocuments: return "INCLUDE refused: a parse may read at most " + number + " documents";
    case CParseBudget::kReadElements: return "Document not read further: a parse may read at most " + number + " elements";
    case CParseBudget::kHandledElements:
        return "Too many elements: a parse may hand at most " + number + " elements to the skin's handlers";
    case CParseBudget::kKindCount: break;
    }
    return std::string();
}

} // namespace

CParseBudget::CUse::CUse(CParseBudget& budget, Core::IMessageLog* log) : m_budget(budget)
{
    // An inner use leaves the counts as they are, and the log it was given is ignored.
    if (m_budget.m_uses++ > 0)
        return;
    m_budget.Reset();
    m_budget.m_useLog = log;
}

CParseBudget::CUse::~CUse()
{
    if (--m_budget.m_uses == 0)
        m_budget.m_useLog = nullptr;
}

CParseBudget::CParseBudget()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        m_entries[kind].limit = kDefaultLimits[kind];
}

void CParseBudget::Reset()
{
    for (SEntry& entry : m_entries) {
        entry.spent = 0;
        entry.refused = false;
    }
    m_stopped = false;
    m_scriptSpent = {};
    m_scriptRefused = false;
}

void CParseBudget::LowerLimit(EKind kind, long long limit)
{
    // Clamped at both ends: a negative limit becomes 0, which still lets a spending of 0 through.
    m_entries[kind].limit = std::clamp(limit, 0LL, kDefaultLimits[kind]);
}

bool CParseBudget::Refuse(EKind kind, Core::IMessageLog* log)
{
    SEntry& entry = m_entries[kind];
    Core::IMessageLog* refusalLog = RefusalLog(log);
    if (!entry.refused && refusalLog != nullptr)
        refusalLog->Log(kError, RefusalMessage(kind, entry.limit).c_str(), 0);
    // Set even when there was no log to write to, so a log given later in the same parse gets no
    // message for this kind.
    entry.refused = true;
    m_stopped = m_stopped || kind != kRepeatIterations;
    return false;
}

std::chrono::milliseconds CParseBudget::TakeScriptTime(Core::IMessageLog* log)
{
    // The cast drops fractions: with 0.4 ms left the answer is 0 and the script is refused. The
    // last script may have run past the limit, which makes the difference negative and is refused
    // as well.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_scriptLimit - m_scriptSpent);
    if (left.count() > 0)
        return left;
    Core::IMessageLog* refusalLog = RefusalLog(log);
    if (!m_scriptRefused && refusalLog != nullptr)
        refusalLog->Log(kError,
                        ("Build-time script refused: the build-time scripts of a document may run " +
                         std::to_string(m_scriptLimit.count()) + " ms in all")
                            .c_str(),
                        0);
    m_scriptRefused = true;
    return std::chrono::milliseconds(0);
}

} // namespace Vesk::AppEngine
