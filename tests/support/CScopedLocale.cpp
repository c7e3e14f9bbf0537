/*
 * Swaps the C locale in the constructor and restores it in the destructor.
 */
#include "tests/support/CScopedLocale.h"

#include <clocale>

namespace Vesk::TestSupport {

CScopedLocale::CScopedLocale(const char* name)
{
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied, because the next setlocale may overwrite the returned string.
    m_previous = current ? current : "C";
    m_active = std::setlocale(LC_ALL, name) != nullptr;
}

CScopedLocale::~CScopedLocale()
{
    std::setlocale(LC_ALL, m_previous.c_str());
}

} // namespace Vesk::TestSupport
