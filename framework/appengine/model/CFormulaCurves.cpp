/*
 * Parses a formula on its first request and answers later requests for the same texts with clones.
 */
#include "framework/appengine/model/CFormulaCurves.h"

#include "framework/math/CFormulaParser.h"

namespace Vesk::AppEngine {

Math::IFunction* CFormulaCurves::NewCurve(const char* formula, const char* variable)
{
    if (formula == nullptr || variable == nullptr)
        return nullptr;
    // The zero byte keeps pairs apart: without it, variable "x" with formula "y" and variable "xy"
    // with an empty formula would share a key.
    m_key.assign(variable).push_back('\0');
    m_key.append(formula);
    if (const auto kept = m_curves.find(std::string_view(m_key)); kept != m_curves.end())
        return kept->second->Clone();
    Math::IFunction* curve = Math::CFormulaParser().ParseFunction(formula, variable);
    if (curve == nullptr || m_curves.size() >= kMaxKept)
        return curve;
    // The caller owns the parsed curve, so a clone of it is kept.
    std::unique_ptr<const Math::IFunction> prototype(curve->Clone());
    if (prototype != nullptr)
        m_curves.emplace(m_key, std::move(prototype));
    return curve;
}

} // namespace Vesk::AppEngine
