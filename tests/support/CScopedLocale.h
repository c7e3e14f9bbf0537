#pragma once
// Switches the process-wide C locale (LC_ALL) for the life of the object, so that
// tests can check that number formatting and parsing ignore a comma-decimal locale.
#include <string>

namespace Vesk::TestSupport {

class CScopedLocale {
public:
    explicit CScopedLocale(const char* name);
    ~CScopedLocale();
    CScopedLocale(const CScopedLocale&) = delete;
    CScopedLocale& operator=(const CScopedLocale&) = delete;

    // False when the locale is not installed on this machine; the previous locale is kept.
    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

} // namespace Vesk::TestSupport
