// Reading documents with the XML reader module: one session per parser (opened by its first
// document; documents nest when INCLUDE reads inside a handler), stopped between two tokens once
// a limit is reached, and the accounting of what the reader hands over (attribute values, entity
// expansions, element depth).
#include "framework/appengine/parser/CSkinParser.h"

#include "framework/appengine/parser/CXMLNamedAttributes.h"
#include "framework/appengine/xmlreader/XmlReaderModule.h"
#include "framework/core/system/Paths.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;

long long TextLength(const char16_t* text)
{
    return text != nullptr ? static_cast<long long>(std::char_traits<char16_t>::length(text)) : 0;
}

} // namespace

// The reader's events of one document, handed to the parser. An exception of the parser's work
// stops the document (none goes back into the reader).
class CSkinParser::CReaderEvents final : public IXmlDocumentEvents {
public:
    explicit CReaderEvents(CSkinParser& parser) : m_parser(parser) {}

    void OnStartElement(const char16_t* name, const IXmlAttributeList& attributes) override
    {
        Guard([&] { m_parser.StartReadElement(name, attributes); });
    }
    void OnEndElement(const char16_t* name) override
    {
        Guard([&] { m_parser.EndReadElement(name); });
    }
    void OnEntityDeclared(const char16_t* name, const char16_t* value) override
    {
        Guard([&] {
            std::string text;
            TranscodeToUTF8(name, text);
            m_parser.m_readerState.entitySizes.insert_or_assign(std::move(text), TextLength(value));
        });
    }
    // An entity expanded in content: what it expands to counts as read (nested entities count on
    // their own when they start).
    void OnEntityStart(const char16_t* name) override
    {
        Guard([&] {
            std::string text;
            TranscodeToUTF8(name, text);
            auto& state = m_parser.m_readerState;
            const auto found = state.entitySizes.find(std::string_view(text));
            if (found != state.entitySizes.end() && !state.stopped &&
                !m_parser.m_budget->Spend(CParseBudget::kReadCharacters, found->second, m_parser.m_log))
                m_parser.StopDocument();
        });
    }
    void OnMessage(EXmlMessage kind, const char16_t* message, long long line) override
    {
        Guard([&] {
            switch (kind) {
            case EXmlMessage::kWarning: m_parser.ReportReaderMessage(message, line, kWarning, "%d: "); break;
            case EXmlMessage::kError:
                m_parser.m_success = false;
                m_parser.ReportReaderMessage(message, line, kError, "line %d: ");
                break;
            case EXmlMessage::kFatalError:
                m_parser.m_success = false;
                m_parser.ReportReaderMessage(message, line, kError, "Fatal error line %d: ");
                break;
            }
        });
    }
    void OnReadFailure(EXmlReadFailure failure, const char16_t* libraryMessage, const char* text) override
    {
        Guard([&] {
            std::string message;
            TranscodeToUTF8(libraryMessage, message);
            switch (failure) {
            case EXmlReadFailure::kMemoryCapExceeded:
                m_parser.Log(kError, "Document not read further: reading it needs more than " +
                                         std::to_string(kMaxReaderMemoryBytes) +
                                         " bytes at once (entities expanding in an attribute)");
                break;
            case EXmlReadFailure::kOutOfMemory:
                m_parser.Log(kError, message);
                m_parser.Log(kError, "Out of memory");
                break;
            case EXmlReadFailure::kLibraryError:
                m_parser.Log(kError, message);
                m_parser.Log(kError, "XML Parsing error");
                break;
            case EXmlReadFailure::kInternalError:
                m_parser.Log(kError, text != nullptr ? text : "");
                m_parser.Log(kError, "Internal error");
                break;
            case EXmlReadFailure::kUnknownError: m_parser.Log(kError, "Unknown Internal error"); break;
            }
        });
    }
    bool ShouldStop() const override { return m_parser.m_readerState.stopped || m_parser.m_budget->HasStoppedTheParse(); }

private:
    template <class Work>
    void Guard(Work work) noexcept
    {
        try {
            work();
        } catch (...) {
            ReportException();
            m_parser.StopDocument();
        }
    }
    void ReportException() noexcept
    {
        try {
            try {
                throw;
            } catch (const std::exception& exception) {
                m_parser.Log(kError, exception.what());
                m_parser.Log(kError, "Internal error");
            } catch (const std::string& text) {
                m_parser.Log(kError, text);
                m_parser.Log(kError, "Internal error");
            } catch (const char* text) {
                m_parser.Log(kError, text != nullptr ? text : "NULL exception");
                m_parser.Log(kError, "Internal error");
            } catch (...) {
                m_parser.Log(kError, "Unknown Internal error");
            }
        } catch (...) {
            // Reporting failed too (no memory for the message): the document stops all the same.
        }
    }

    CSkinParser& m_parser;
};

// The name of an element read, while it is dispatched: it becomes the current element's name, and
// stays as it is in a room of its own while the handlers read other documents (INCLUDE), whose
// elements take the rooms after it. The rooms keep their memory from one element to the next.
class CSkinParser::CReadName {
public:
    CReadName(CSkinParser& parser, const char16_t* name) : m_parser(parser)
    {
        if (parser.m_readNameRooms.size() == parser.m_readNamesInUse)
            parser.m_readNameRooms.emplace_back();
        m_room = &parser.m_readNameRooms[parser.m_readNamesInUse++];
        TranscodeToUTF8(name, *m_room);
        parser.m_currentElementName.assign(*m_room);
    }
    ~CReadName() { --m_parser.m_readNamesInUse; }
    CReadName(const CReadName&) = delete;
    CReadName& operator=(const CReadName&) = delete;

    [[nodiscard]] const char* Get() const { return m_room->c_str(); }

private:
    CSkinParser& m_parser;
    std::string* m_room;
};

bool CSkinParser::OpenReaderSession()
{
    std::string failure;
    IXmlReaderLibrary* library = LoadXmlReaderLibrary(failure);
    if (library == nullptr) {
        Log(kError, failure);
        return false;
    }
    m_readerSession.reset(library->CreateSession(SXmlReaderLimits{kMaxReaderMemoryBytes, kMaxEntityExpansions}));
    if (!m_readerSession) {
        Log(kError, "The XML reader cannot be loaded: the XML library could not be set up");
        return false;
    }
    return true;
}

bool CSkinParser::ReadDocument(const void* bytes, std::size_t length)
{
    if (!m_readerSession && !OpenReaderSession()) {
        m_success = false;
        return false;
    }
    const int openElements = m_openElements;
    const int refusedOpen = m_refusedOpen;
    SReaderState previousState = std::move(m_readerState);
    m_readerState = SReaderState();
    ++m_documentDepth;
    CReaderEvents events(*this);
    const bool result = m_readerSession->Read(bytes, length, events) && m_success;
    if (!result)
        m_success = false;
    m_readerState = std::move(previousState);
    --m_documentDepth;
    // A document that ended early (a fatal error) never sends the ends of its open elements.
    for (int level = openElements + 1; level <= m_openElements && level <= kMaxOpenElements; ++level)
        m_droppedEnds[static_cast<std::size_t>(level)] = false;
    m_openElements = openElements;
    m_refusedOpen = refusedOpen;
    return result;
}

void CSkinParser::StopDocument()
{
    m_readerState.stopped = true;
    m_success = false;
}

bool CSkinParser::CountReadCharacters(const IXmlAttributeList& attributes)
{
    long long characters = 0;
    const std::size_t count = attributes.GetCount();
    for (std::size_t i = 0; i < count; ++i)
        characters += TextLength(attributes.GetValue(i));
    if (m_budget->Spend(CParseBudget::kReadCharacters, characters, m_log))
        return true;
    StopDocument();
    return false;
}

void CSkinParser::StartReadElement(const char16_t* name, const IXmlAttributeList& attributes)
{
    if (m_readerState.stopped || !CountReadCharacters(attributes))
        return;
    if (!m_budget->Spend(CParseBudget::kReadElements, 1, m_log)) {
        StopDocument();
        return;
    }
    // The library's own work grows with the square of the depth: a document nested deeper than the
    // parser would follow is not read on.
    if (++m_readerState.depth > kMaxOpenElements) {
        Log(kError, "Elements nested more than 512 deep: the rest of the document is not read");
        StopDocument();
        return;
    }
    const CReadName elementName(*this, name);
    CXMLNamedAttributes named;
    for (std::size_t i = 0; i < attributes.GetCount(); ++i)
        named.SetXMLValue(attributes.GetName(i), attributes.GetValue(i));
    (void)DispatchStart(elementName.Get(), named);
}

void CSkinParser::EndReadElement(const char16_t* name)
{
    if (m_readerState.stopped)
        return;
    --m_readerState.depth;
    const CReadName elementName(*this, name);
    (void)DispatchEnd(elementName.Get());
}

void CSkinParser::ReportReaderMessage(const char16_t* message, long long line, int32_t type, const char* prefix)
{
    std::string text;
    TranscodeToUTF8(message, text);
    Core::CCharString file(m_context.m_currentFile.c_str());
    if (!m_context.m_skinFolder.empty())
        System::MakeRelativePath(file, m_context.m_skinFolder.c_str());
    std::string report = prefix;
    const auto position = report.find("%d");
    report.replace(position, 2, std::to_string(line));
    Log(type, report + text + " (" + file.GetString() + ")");
}

int CSkinParser::GetCurrentLineNumber() const
{
    return m_readerSession ? static_cast<int>(m_readerSession->GetLineNumber()) : 0;
}

} // namespace Vesk::AppEngine
