#pragma once
// Vs::String: a skin string written by scripts. Every form builds the whole new text first and
// writes it once through the string's setter (which copies it and notifies when it changed), so
// appending to an empty string is one write. Script thread only (CASProxyBase).
#include "framework/scripting/CASConstCaptureStringProxy.h"

namespace Vesk::AppEngineAngelScript {

class CASCaptureStringProxy : public CASConstCaptureStringProxy {
public:
    // The read-only pointer is the read-only face of the same string.
    CASCaptureStringProxy(CASProxyPool& pool, DataModel::ICaptureString* string);

    void Invalidate() override
    {
        CASConstCaptureStringProxy::Invalidate();
        m_string = nullptr;
    }

    CASCaptureStringProxy& AssignText(const std::string& text) { return Write(text); }
    // A dead source reads as "": the target becomes empty (after the exception).
    CASCaptureStringProxy& AssignObject(const CASConstCaptureStringProxy& other) { return Write(other.GetText()); }
    // A dead source adds nothing: the target's text is written back unchanged.
    CASCaptureStringProxy& AppendObject(const CASConstCaptureStringProxy& other) { return Write(GetText() + other.GetText()); }
    // A dead target writes nothing.
    CASCaptureStringProxy& AppendText(const std::string& text);

    static bool Register(asIScriptEngine* engine, const char* typeName, const char* nameSpace);

private:
    CASCaptureStringProxy& Write(const std::string& text)
    {
        if (CanReach(m_string))
            m_string->SetValue(text.c_str());
        return *this;
    }

    DataModel::ICaptureString* m_string;
};

} // namespace Vesk::AppEngineAngelScript
