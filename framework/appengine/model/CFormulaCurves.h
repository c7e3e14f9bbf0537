#pragma once
// The curves of the links' "formula" attributes, each text parsed once for the factory: a later
// request for the same formula and variable gets a clone of the curve parsed then (a parse depends
// on its texts alone, and a curve is not changed after it is made). The factory lives as long as its
// skin widget, so a skin loaded again parses none of them. A rejected formula is not kept: it is
// parsed again, and rejected again, at each request. At most kMaxKept texts are kept; past them a
// text is parsed at each request. Main thread (the factory's).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/math/IFunction.h"

namespace Vesk::AppEngine {

class CFormulaCurves {
public:
    static constexpr std::size_t kMaxKept = 1024;

    // The curve of formula over variable, owned by the caller; null when the formula is rejected.
    [[nodiscard]] Math::IFunction* NewCurve(const char* formula, const char* variable);
    [[nodiscard]] std::size_t GetKeptCount() const { return m_curves.size(); }

private:
    struct CTextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    // Keyed by the variable, a zero byte, then the formula (neither holds a zero byte).
    std::unordered_map<std::string, std::unique_ptr<const Math::IFunction>, CTextHash, std::equal_to<>> m_curves;
    std::string m_key;
};

} // namespace Vesk::AppEngine
