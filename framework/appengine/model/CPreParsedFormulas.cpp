/*
 * Files formulas under their source text and moves them out one at a time. Being a multimap, it
 * keeps two formulas for two elements with the same text, and each Take removes one.
 */
#include "framework/appengine/model/CPreParsedFormulas.h"

namespace Vesk::AppEngine {

void CPreParsedFormulas::Keep(const char* text, std::unique_ptr<Formula> formula)
{
    if (text != nullptr && formula)
        m_formulas.emplace(text, std::move(formula));
}

std::unique_ptr<CPreParsedFormulas::Formula> CPreParsedFormulas::Take(const char* text)
{
    if (text == nullptr || m_formulas.empty())
        return nullptr;
    const auto found = m_formulas.find(std::string_view(text));
    if (found == m_formulas.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the formula with its entry.
    std::unique_ptr<Formula> formula = std::move(found->second);
    m_formulas.erase(found);
    return formula;
}

} // namespace Vesk::AppEngine
