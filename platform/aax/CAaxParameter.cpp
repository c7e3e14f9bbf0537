/*
 * Keeps a parameter's names and value under one mutex and counts what each kind of change causes.
 * A host change arrives in UpdateNormalizedValue; a plug-in change takes the same route between a
 * touch and a release when automation is on, and otherwise stores the value and counts a
 * notification.
 */
#include "platform/aax/CAaxParameter.h"

namespace Vesk::Platform::Aax {

CAaxParameter::CAaxParameter(std::string identifier, std::string name, double defaultNormalized, bool automatable)
    : m_identifier(std::move(identifier)), m_name(std::move(name)), m_automatable(automatable), m_default(defaultNormalized),
      m_value(defaultNormalized)
{
}

std::string CAaxParameter::Name() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

std::string CAaxParameter::ShortenedName(int length) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* best = nullptr;
    // The map is ordered by length, so the last match is the longest: with names of 4 and 8
    // characters, length 6 gives the one of 4.
    for (const auto& [size, text] : m_shortNames)
        if (size <= static_cast<size_t>(length))
            best = &text;
    return best != nullptr ? *best : m_name;
}

void CAaxParameter::SetName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = name;
}

void CAaxParameter::AddShortenedName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One name is kept per length; a second one of the same length replaces the first.
    m_shortNames[name.size()] = name;
}

void CAaxParameter::ClearShortenedNames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shortNames.clear();
}

void CAaxParameter::UpdateNormalizedValue(double x)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (x != m_value) {
        m_value = x;
        ++posts;
    }
}

void CAaxParameter::SetNormalizedValue(double x)
{
    if (m_automation) {
        // The mutex is not recursive and each of these calls locks it, so it must not be held
        // across them.
        Touch();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++setRequests;
        }
        UpdateNormalizedValue(x);
        Release();
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    ++notificationsNeeded;
    m_value = x;
}

void CAaxParameter::StoreNormalizedValue(double x)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_value = x;
}

double CAaxParameter::GetNormalizedValue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_value;
}

void CAaxParameter::Touch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++touches;
}

void CAaxParameter::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++releases;
}

} // namespace Vesk::Platform::Aax
