#include "framework/core/core/CCharStringTokenizer.h"

namespace Vesk::Core {

CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char separator) : m_source(&source), m_separator(separator)
{
}

void CCharStringTokenizer::SetEnd()
{
    m_direction = 0;
    m_token.Clear(false);
    m_end = true;
    m_position = m_source->GetLength() + 1;
}

void CCharStringTokenizer::SetToken(int from, int length)
{
    m_token.Clear(false);
    m_token.AppendN(m_source->GetString() + from, length > 0 ? length : 0, false);
}

void CCharStringTokenizer::First()
{
    if (m_source->GetLength() == 0) {
        SetEnd();
        return;
    }
    m_direction = 1;
    m_end = false;
    m_token.Clear(false);
    if (m_source->GetString()[0] == m_separator) {
        // The leading empty piece; the position stays on its separator.
        m_position = 0;
        return;
    }
    m_position = -1;
    Next();
}

void CCharStringTokenizer::Next()
{
    if (m_direction == -1) {
        // Turning round: step past the token that Previous just returned.
        m_direction = 1;
        StepForward();
    }
    StepForward();
}

void CCharStringTokenizer::StepForward()
{
    const int length = m_source->GetLength();
    if (m_position >= length) {
        SetEnd();
        return;
    }
    const int start = m_position + 1;
    const char* text = m_source->GetString();
    int position = start;
    while (position < length && text[position] != m_separator)
        ++position;
    m_position = position;
    SetToken(start, position - start);
}

void CCharStringTokenizer::Last()
{
    if (m_source->GetLength() == 0) {
        SetEnd();
        return;
    }
    m_direction = -1;
    m_position = m_source->GetLength();
    m_token.Clear(false);
    m_end = false;
    Previous();
}

void CCharStringTokenizer::Previous()
{
    if (m_direction == 1) {
        m_direction = -1;
        StepBackward();
    }
    StepBackward();
}

void CCharStringTokenizer::StepBackward()
{
    if (m_position < 0) {
        SetEnd();
        return;
    }
    const int length = m_source->GetLength();
    int last = m_position - 1;
    if (last >= length)
        last = length - 1; // never hand out the terminator
    const char* text = m_source->GetString();
    int position = last;
    while (position >= 0 && text[position] != m_separator)
        --position;
    m_position = position;
    SetToken(position + 1, last - position);
}

} // namespace Vesk::Core
