#pragma once

#include <cstring>

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"

namespace Vesk::Audio::DSP {

// A list of owned texts; SetAt copies the text (null gives the empty text). A filter that sets
// them on the audio thread reserves room for them first: SetAt then keeps within the room,
// cutting a longer text short, and allocates nothing.
class CDynamicStringsValues : public Containers::IValueVector<const char*> {
public:
    explicit CDynamicStringsValues(int count = 0) { SetCount(count); }
    // A copy has the same room.
    CDynamicStringsValues(const CDynamicStringsValues& other) : m_values(other.m_values) { Reserve(other.m_room); }
    CDynamicStringsValues& operator=(const CDynamicStringsValues& other)
    {
        m_values = other.m_values;
        Reserve(other.m_room);
        return *this;
    }
    ~CDynamicStringsValues() override = default;

    int GetCount() const override { return m_values.GetCount(); }
    const char* GetAt(int index) const override { return m_values[index].GetString(); }
    void SetAt(int index, const char* text) override
    {
        Core::CCharString& value = m_values[index];
        if (m_room == 0) {
            value.AssignText(text);
            return;
        }
        const char* source = Core::TextOrEmpty(text);
        if (source == value.GetString())
            return;
        const int length = Core::TextLength(source);
        value.Truncate(0, false);
        value.AppendN(source, length < m_room ? length : m_room, false);
    }
    // Whether the text at index already is what SetAt(index, text) would make it (within the
    // room, a longer text is held once its cut-short start is).
    bool Holds(int index, const char* text) const
    {
        const char* source = Core::TextOrEmpty(text);
        const char* value = m_values[index].GetString();
        if (m_room == 0)
            return std::strcmp(value, source) == 0;
        const size_t length = strnlen(source, size_t(m_room));
        return std::strlen(value) == length && std::strncmp(value, source, length) == 0;
    }
    // Set-up (not while the texts are set): room for length characters in every text, now and
    // for those SetCount adds.
    void Reserve(int length)
    {
        m_room = length > 0 ? length : 0;
        for (int i = 0; m_room > 0 && i < m_values.GetCount(); ++i)
            m_values[i].Reserve(m_room);
    }
    void SetCount(int count) override
    {
        const int old = m_values.GetCount();
        m_values.SetCount(count, false);
        for (int i = old; i < m_values.GetCount(); ++i) {
            m_values[i].Clear();
            if (m_room > 0)
                m_values[i].Reserve(m_room);
        }
    }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_values;
    int m_room = 0;
};

} // namespace Vesk::Audio::DSP
