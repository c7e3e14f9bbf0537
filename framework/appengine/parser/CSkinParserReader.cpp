// Reading documents with the XML library: one SAX2 reader per document (readers nest when INCLUDE
// reads inside a handler), progressive so that a document can be stopped between two of its
// tokens, over a memory manager that caps what the library holds, and the accounting of what the
// reader hands over (attribute values, entity expansions, element depth).
#include "framework/appengine/parser/CSkinParser.h"

#include "framework/appengine/parser/CXMLNamedAttributes.h"
#include "framework/core/system/Paths.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Vesk::AppEngine {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;

// The XML library's allocations of one parse, refused (with the library's own out-of-memory
// exception) once they would hold more than kMaxReaderMemoryBytes at once.
class CCappedReaderMemory : public xc::MemoryManager {
public:
    xc::MemoryManager* getExceptionMemoryManager() override { return xc::XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override
    {
        if (size > kMaxReaderMemoryBytes - m_live) {
            m_exceeded = true;
            throw xc::OutOfMemoryException();
        }
        auto* block = static_cast<std::size_t*>(::operator new(size + kHeader, std::nothrow));
        if (block == nullptr)
            throw xc::OutOfMemoryException();
        block[0] = size;
        m_live += size;
        return reinterpret_cast<char*>(block) + kHeader;
    }
    void deallocate(void* pointer) override
    {
        if (pointer == nullptr)
            return;
        auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - kHeader);
        m_live -= block[0];
        ::operator delete(block);
    }
    // Whether a refusal happened since the last call.
    bool TakeExceeded() { return std::exchange(m_exceeded, false); }

private:
    // Keeps the blocks aligned as the library's own manager does.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
    std::size_t m_live = 0;
    bool m_exceeded = false;
};

} // namespace

bool CSkinParser::ReadDocument(xc::InputSource& source)
{
    if (!m_readerMemory)
        m_readerMemory = std::make_unique<CCappedReaderMemory>();
    const xc::Locator* previousLocator = m_locator;
    xc::SAX2XMLReader* previousReader = m_reader;
    const int openElements = m_openElements;
    const int refusedOpen = m_refusedOpen;
    SReaderState previousState = std::move(m_readerState);
    m_readerState = SReaderState();
    m_locator = nullptr;
    ++m_documentDepth;
    bool result = false;
    std::unique_ptr<xc::SAX2XMLReader> reader;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(kMaxEntityExpansions);
    try {
        reader.reset(xc::XMLReaderFactory::createXMLReader(m_readerMemory.get()));
        reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
        m_reader = reader.get();
        result = RunReader(*reader, source) && m_success;
    } catch (const xc::OutOfMemoryException& exception) {
        if (static_cast<CCappedReaderMemory&>(*m_readerMemory).TakeExceeded())
            Log(kError, "Document not read further: reading it needs more than " + std::to_string(kMaxReaderMemoryBytes) +
                            " bytes at once (entities expanding in an attribute)");
        std::string message;
        TranscodeToUTF8(exception.getMessage(), message);
        Log(kError, message);
        Log(kError, "Out of memory");
    } catch (const xc::XMLException& exception) {
        std::string message;
        TranscodeToUTF8(exception.getMessage(), message);
        Log(kError, message);
        Log(kError, "XML Parsing error");
    } catch (const std::exception& exception) {
        Log(kError, exception.what());
        Log(kError, "Internal error");
    } catch (const std::string& text) {
        Log(kError, text);
        Log(kError, "Internal error");
    } catch (const char* text) {
        Log(kError, text != nullptr ? text : "NULL exception");
        Log(kError, "Internal error");
    } catch (...) {
        Log(kError, "Unknown Internal error");
    }
    if (!result)
        m_success = false;
    reader.reset();
    m_reader = previousReader;
    m_locator = previousLocator;
    m_readerState = std::move(previousState);
    --m_documentDepth;
    // A document that ended early (a fatal error) never sends the ends of its open elements.
    for (int level = openElements + 1; level <= m_openElements && level <= kMaxOpenElements; ++level)
        m_droppedEnds[static_cast<std::size_t>(level)] = false;
    m_openElements = openElements;
    m_refusedOpen = refusedOpen;
    return result;
}

// Reads token after token, so that a document stopped by a limit is not read any further.
bool CSkinParser::RunReader(xc::SAX2XMLReader& reader, xc::InputSource& source)
{
    reader.setContentHandler(this);
    reader.setErrorHandler(this);
    reader.setEntityResolver(this);
    reader.setLexicalHandler(this);
    reader.setDeclarationHandler(this);
    xc::XMLPScanToken token;
    if (!reader.parseFirst(source, token))
        return false;
    while (!m_readerState.stopped && !m_budget->HasStoppedTheParse() && reader.parseNext(token)) {
    }
    if (m_readerState.stopped || m_budget->HasStoppedTheParse()) {
        reader.parseReset(token);
        return false;
    }
    return true;
}

void CSkinParser::StopDocument()
{
    m_readerState.stopped = true;
    m_success = false;
}

// ---- Reader callbacks

void CSkinParser::setDocumentLocator(const xc::Locator* locator)
{
    m_locator = locator;
}

bool CSkinParser::CountReadCharacters(const xc::Attributes& attributes)
{
    long long characters = 0;
    const XMLSize_t count = attributes.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
        characters += static_cast<long long>(xc::XMLString::stringLen(attributes.getValue(i)));
    if (m_budget->Spend(CParseBudget::kReadCharacters, characters, m_log))
        return true;
    StopDocument();
    return false;
}

void CSkinParser::startElement(const XMLCh*, const XMLCh*, const XMLCh* qName, const xc::Attributes& attributes)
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
    TranscodeToUTF8(qName, m_currentElementName);
    CXMLNamedAttributes named;
    for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
        named.SetXMLValue(attributes.getQName(i), attributes.getValue(i));
    const std::string name = m_currentElementName;
    (void)DispatchStart(name.c_str(), named);
}

void CSkinParser::endElement(const XMLCh*, const XMLCh*, const XMLCh* qName)
{
    if (m_readerState.stopped)
        return;
    --m_readerState.depth;
    TranscodeToUTF8(qName, m_currentElementName);
    const std::string name = m_currentElementName;
    (void)DispatchEnd(name.c_str());
}

void CSkinParser::internalEntityDecl(const XMLCh* name, const XMLCh* value)
{
    std::string text;
    TranscodeToUTF8(name, text);
    m_readerState.entitySizes.insert_or_assign(std::move(text), static_cast<long long>(xc::XMLString::stringLen(value)));
}

// An entity expanded in content: what it expands to counts as read (nested entities count on their
// own when they start).
void CSkinParser::startEntity(const XMLCh* name)
{
    std::string text;
    TranscodeToUTF8(name, text);
    const auto found = m_readerState.entitySizes.find(std::string_view(text));
    if (found != m_readerState.entitySizes.end() && !m_readerState.stopped &&
        !m_budget->Spend(CParseBudget::kReadCharacters, found->second, m_log))
        StopDocument();
}

void CSkinParser::ReportReaderMessage(const xc::SAXParseException& exception, int32_t type, const char* prefix)
{
    std::string message;
    TranscodeToUTF8(exception.getMessage(), message);
    Core::CCharString file(m_context.m_currentFile.c_str());
    if (!m_context.m_skinFolder.empty())
        System::MakeRelativePath(file, m_context.m_skinFolder.c_str());
    std::string text = prefix;
    const auto position = text.find("%d");
    text.replace(position, 2, std::to_string(static_cast<long long>(exception.getLineNumber())));
    Log(type, text + message + " (" + file.GetString() + ")");
}

void CSkinParser::error(const xc::SAXParseException& exception)
{
    m_success = false;
    ReportReaderMessage(exception, kError, "line %d: ");
}

void CSkinParser::fatalError(const xc::SAXParseException& exception)
{
    m_success = false;
    ReportReaderMessage(exception, kError, "Fatal error line %d: ");
}

void CSkinParser::warning(const xc::SAXParseException& exception)
{
    ReportReaderMessage(exception, kWarning, "%d: ");
}

xc::InputSource* CSkinParser::resolveEntity(const XMLCh*, const XMLCh*)
{
    return nullptr; // with default resolution disabled, nothing outside the document is read
}

int CSkinParser::GetCurrentLineNumber() const
{
    return m_locator != nullptr ? static_cast<int>(m_locator->getLineNumber()) : 0;
}

} // namespace Vesk::AppEngine
