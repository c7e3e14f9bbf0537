/*
 * Attaches a key filter to a widget and turns each accepted key into notifications. The filter
 * maps an event to a key name and looks it up in the handled list. OnKey then stores the code and
 * characters before it notifies, so listeners of all three events read the new values.
 */
#include "framework/appengine/ui/CWidgetKeyEventsWrapper.h"

#include "framework/gui/events/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace Vesk::AppEngine {

namespace {

constexpr const char* kAllKeys = "all";

// The index-th entry of the ";"-separated list, copied into out (which holds the longest name).
void CopyListEntry(const char* list, int index, char* out, std::size_t capacity)
{
    // Skips one separator per index. For "a;b;c" and index 1, entry ends at "b;c" and "b" is
    // copied; an index past the last entry leaves null and gives an empty name.
    const char* entry = list;
    for (int i = 0; i < index && entry != nullptr; ++i) {
        entry = std::strchr(entry, ';');
        if (entry != nullptr)
            ++entry;
    }
    out[0] = '\0';
    if (entry == nullptr)
        return;
    const char* end = std::strchr(entry, ';');
    // One byte is kept for the terminator, so a 16-byte slot takes at most 15 characters and a
    // longer name is cut.
    const std::size_t length = std::min(end != nullptr ? std::size_t(end - entry) : std::strlen(entry), capacity - 1);
    std::memcpy(out, entry, length);
    out[length] = '\0';
}

// The names of the keys other than character keys, by key code; "" for the others.
const char* GetNamedKey(int code)
{
    // Filled once, on the first call. Static storage starts zeroed, so a slot the loop does not
    // reach reads as an empty name.
    static const struct CNames {
        char names[GUI::Keys::kUnknown][16];
        CNames()
        {
            for (int code = GUI::Keys::kEnter; code <= GUI::Keys::kF20; ++code)
                CopyListEntry(GUI::Keys::kVirtualKeyNames, code, names[code], sizeof(names[code]));
            names[GUI::Keys::kCharacter][0] = '\0';
        }
    } kNames;
    // Keeps the code inside the table, since kUnknown is its size.
    if (code <= GUI::Keys::kCharacter || code >= GUI::Keys::kUnknown)
        return "";
    return kNames.names[code];
}

} // namespace

const char* CWidgetKeyEventsWrapper::CKeysFilter::GetKeyName(const GUI::IKeyEvent& event)
{
    const int code = event.GetVirtualKey();
    if (code != GUI::Keys::kCharacter)
        return GetNamedKey(code);
    const int character = event.GetCharCode();
    // Character code 97 gives "a", while 233 or 0 gives an empty name.
    m_character[0] = (character > 0 && character <= 126) ? static_cast<char>(character) : '\0';
    m_character[1] = '\0';
    return m_character;
}

bool CWidgetKeyEventsWrapper::CKeysFilter::AcceptsKeyEvent(const GUI::IKeyEvent& event)
{
    // The wrapper makes no filter for this text, but the class is public and can be built on its
    // own.
    if (m_handledKeys.EqualsText(kAllKeys))
        return true;
    return Core::ContainsItem(GetKeyName(event), m_handledKeys.GetString(), ';');
}

CWidgetKeyEventsWrapper::CWidgetKeyEventsWrapper(GUI::IWidgetBase& widget, EKeyEvents events, const char* handledKeys)
    : m_keyListener(this, &CWidgetKeyEventsWrapper::OnKey), m_keyCode(GUI::Keys::kUnknown), m_widget(widget)
{
    if (!Core::TextEquals(handledKeys, kAllKeys))
        m_filter = std::make_unique<CKeysFilter>(handledKeys != nullptr ? handledKeys : "");
    m_source = events == EKeyEvents::kDown ? m_widget.AddKeyDownFilter(m_filter.get()) : m_widget.AddKeyUpFilter(m_filter.get());
    if (m_source != nullptr)
        m_source->AddListenerRef(m_keyListener);
}

CWidgetKeyEventsWrapper::~CWidgetKeyEventsWrapper()
{
    // The widget drops the filter at its next key, once its provider has no listener left.
    if (m_source != nullptr)
        m_source->RemoveListenerRef(m_keyListener);
}

void CWidgetKeyEventsWrapper::OnKey(const GUI::IKeyEvent& event)
{
    const std::int32_t code = event.GetVirtualKey();
    const Core::CCharString characters(code == GUI::Keys::kCharacter ? event.GetText() : "");
    // Both comparisons must come before the fields are overwritten. Typing a and then b changes
    // only the characters, since both keys have the code kCharacter; Enter after that changes
    // both, as its characters are empty.
    const bool charactersChanged = characters.Differs(m_characters);
    const bool codeChanged = code != m_keyCode;
    m_keyCode = code;
    m_characters = characters;
    if (codeChanged)
        m_keyChanged.Notify();
    if (charactersChanged)
        m_charactersChanged.Notify();
    // A repeat count of 0 still notifies once and a count of 3 notifies three times, while the
    // change events above fire at most once per call.
    const int repeats = std::max(1, event.GetRepeatCount());
    for (int i = 0; i < repeats; ++i)
        m_keyEvent.Notify();
}

} // namespace Vesk::AppEngine
