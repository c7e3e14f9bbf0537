/*
 * Gates each connection attempt of a send: MayConnect lets it through or posts a question and
 * refuses, and the client polls HasNewAnswer to learn when calling MayConnect again is worthwhile.
 * The two share a waiting flag and a mark, the allowed count last seen. The answer comes back
 * through AllowedSendDestinations rather than through this object, so the posted question holds
 * copies and no pointer to the permit.
 */
#include "product/mixer/CSendDestinationPermit.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "audio/plugin/CEditorQuestions.h"
#include "framework/gui/native/MessageBox.h"
#include "product/mixer/AllowedSendDestinations.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr int kAllow = 1;

std::string Destination(const std::string& host, int port)
{
    return host + ":" + std::to_string(port);
}

} // namespace

// The atomic cannot be copied, so its value is loaded. The waiting flag and mark start fresh, and
// the copy takes its own mark at its first refusal.
CSendDestinationPermit::CSendDestinationPermit(const CSendDestinationPermit& other)
    : m_busName(other.m_busName), m_documentRead(other.WasDocumentRead()), m_questions(other.m_questions)
{
}

bool CSendDestinationPermit::IsLoopback(const std::string& host)
{
    std::string name = host;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // One trailing dot is dropped, so "LOCALHOST." still matches after the lowercasing.
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    if (name == "localhost")
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, name.c_str(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

std::string CSendDestinationPermit::QuestionText(const std::string& busName, const std::string& host, int port)
{
    return "This project sends bus " + busName + " to " + Destination(host, port) +
           ".\n\nThe audio and MIDI of that bus would leave this computer for that address. Allow it only if you know "
           "the address and trust the project; until then the bus waits.";
}

bool CSendDestinationPermit::MayConnect(const std::string& host, int port)
{
    if (!WasDocumentRead() || IsLoopback(host) || AllowedSendDestinations::IsAllowed(host, port)) {
        m_waiting = false;
        return true;
    }
    // Repeated refusals during one wait keep the existing mark; only the first sets it.
    if (!m_waiting)
        m_waitingSince = AllowedSendDestinations::GetAllowedCount();
    m_waiting = true;
    Ask(host, port);
    return false;
}

bool CSendDestinationPermit::HasNewAnswer()
{
    if (!m_waiting || AllowedSendDestinations::GetAllowedCount() == m_waitingSince)
        return false;
    // The count covers all destinations, so an answer for another address also reports true here.
    // Moving the mark reports each change once, and MayConnect still decides.
    m_waitingSince = AllowedSendDestinations::GetAllowedCount();
    return true;
}

void CSendDestinationPermit::Ask(const std::string& host, int port)
{
    Plugin::CEditorQuestions& questions = m_questions != nullptr ? *m_questions : Plugin::CEditorQuestions::Get();
    // The key leaves out the bus name, so two busses sending to one address post under the same
    // key.
    questions.Post("send " + Destination(host, port), [text = QuestionText(m_busName, host, port), host, port] {
        GUI::MessageBoxDescription box;
        box.messageText = kTitle;
        box.informativeText = text.c_str();
        box.buttonTitles[0] = kDontAllowButton;
        box.buttonTitles[kAllow] = kAllowButton;
        box.buttonCount = 2;
        box.style = GUI::kMessageBoxWarning;
        if (GUI::ShowMessageBox(box) == kAllow && !AllowedSendDestinations::Allow(host, port))
            std::fprintf(stderr, "Lumbra: the allowed destination %s could not be kept in the preferences\n",
                         Destination(host, port).c_str());
    });
}

} // namespace Vesk::Audio::DSP::Filters
