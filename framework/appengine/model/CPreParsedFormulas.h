#pragma once
// The formulas of FORMULA_PARAM elements as the pre-parse pass parsed them, kept for the build pass
// of the same factory, which takes the one of the same text instead of parsing it again (a parse
// depends on its text alone). One entry per element pre-parsed; whatever the build does not take is
// freed with the store. Main thread (the factory's).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/math/IConstant.h"
#include "framework/math/TIParametrizedFunction.h"

namespace Vesk::AppEngine {

class CPreParsedFormulas {
public:
    using Formula = Math::TIParametrizedFunction<Math::IConstant>;

    // Keeps the formula parsed from text (a null formula is not kept).
    void Keep(const char* text, std::unique_ptr<Formula> formula);
    // A formula kept for exactly this text, handed over; null when none is left.
    [[nodiscard]] std::unique_ptr<Formula> Take(const char* text);
    [[nodiscard]] bool IsEmpty() const { return m_formulas.empty(); }
    void Clear() { m_formulas.clear(); }

private:
    struct CTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::unordered_multimap<std::string, std::unique_ptr<Formula>, CTextHash, std::equal_to<>> m_formulas;
};

} // namespace Vesk::AppEngine
