// The XML reader module: documents read with Xerces-C's SAX2 reader, behind the interfaces of
// IXmlReaderLibrary.h. A module of its own, loaded at the first document a parser reads, so that
// a program or plug-in instance that reads none never loads the XML library and what it needs.
// One document per SAX2 reader, read token by token so that the events can stop it between two
// tokens, over a memory manager that caps what the library holds. No exception leaves the module.
#include "framework/appengine/xmlreader/IXmlReaderLibrary.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Vesk::AppEngine {

namespace {

namespace xc = XERCES_CPP_NAMESPACE;

static_assert(sizeof(XMLCh) == sizeof(char16_t), "the XML library's characters are UTF-16 code units");

const char16_t* Text(const XMLCh* text)
{
    return reinterpret_cast<const char16_t*>(text);
}

// The library's allocations of one session, refused (with the library's own out-of-memory
// exception) once they would hold more than the cap at once.
class CCappedReaderMemory : public xc::MemoryManager {
public:
    explicit CCappedReaderMemory(std::size_t cap) : m_cap(cap) {}
    xc::MemoryManager* getExceptionMemoryManager() override { return xc::XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override
    {
        if (size > m_cap - m_live) {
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
    std::size_t m_cap;
    std::size_t m_live = 0;
    bool m_exceeded = false;
};

class CAttributeList final : public IXmlAttributeList {
public:
    explicit CAttributeList(const xc::Attributes& attributes) : m_attributes(attributes) {}
    std::size_t GetCount() const override { return m_attributes.getLength(); }
    const char16_t* GetName(std::size_t index) const override { return Text(m_attributes.getQName(index)); }
    const char16_t* GetValue(std::size_t index) const override { return Text(m_attributes.getValue(index)); }

private:
    const xc::Attributes& m_attributes;
};

// The library's callbacks of one document, handed on to its events.
class CDocumentHandler final : public xc::DefaultHandler {
public:
    CDocumentHandler(IXmlDocumentEvents& events, const xc::Locator*& locator) : m_events(events), m_locator(locator) {}

    void setDocumentLocator(const xc::Locator* locator) override { m_locator = locator; }
    void startElement(const XMLCh*, const XMLCh*, const XMLCh* qName, const xc::Attributes& attributes) override
    {
        const CAttributeList list(attributes);
        m_events.OnStartElement(Text(qName), list);
    }
    void endElement(const XMLCh*, const XMLCh*, const XMLCh* qName) override { m_events.OnEndElement(Text(qName)); }
    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override
    {
        m_events.OnEntityDeclared(Text(name), Text(value));
    }
    void startEntity(const XMLCh* name) override { m_events.OnEntityStart(Text(name)); }
    void error(const xc::SAXParseException& exception) override { Report(EXmlMessage::kError, exception); }
    void fatalError(const xc::SAXParseException& exception) override { Report(EXmlMessage::kFatalError, exception); }
    void warning(const xc::SAXParseException& exception) override { Report(EXmlMessage::kWarning, exception); }
    // With default resolution disabled, nothing outside the document is read.
    xc::InputSource* resolveEntity(const XMLCh*, const XMLCh*) override { return nullptr; }

private:
    void Report(EXmlMessage kind, const xc::SAXParseException& exception)
    {
        m_events.OnMessage(kind, Text(exception.getMessage()), static_cast<long long>(exception.getLineNumber()));
    }

    IXmlDocumentEvents& m_events;
    const xc::Locator*& m_locator;
};

class CXercesReaderSession final : public IXmlReaderSession {
public:
    explicit CXercesReaderSession(const SXmlReaderLimits& limits)
        : m_memory(limits.maxMemoryBytes), m_maxEntityExpansions(limits.maxEntityExpansions)
    {
    }

    bool Read(const void* bytes, std::size_t length, IXmlDocumentEvents& events) override
    {
        const xc::Locator* previousLocator = std::exchange(m_locator, nullptr);
        bool result = false;
        try {
            result = ReadDocument(bytes, length, events);
        } catch (const xc::OutOfMemoryException& exception) {
            if (m_memory.TakeExceeded())
                events.OnReadFailure(EXmlReadFailure::kMemoryCapExceeded, nullptr, nullptr);
            events.OnReadFailure(EXmlReadFailure::kOutOfMemory, Text(exception.getMessage()), nullptr);
        } catch (const xc::XMLException& exception) {
            events.OnReadFailure(EXmlReadFailure::kLibraryError, Text(exception.getMessage()), nullptr);
        } catch (const std::exception& exception) {
            events.OnReadFailure(EXmlReadFailure::kInternalError, nullptr, exception.what());
        } catch (...) {
            events.OnReadFailure(EXmlReadFailure::kUnknownError, nullptr, nullptr);
        }
        m_locator = previousLocator;
        return result;
    }

    long long GetLineNumber() const override
    {
        return m_locator != nullptr ? static_cast<long long>(m_locator->getLineNumber()) : 0;
    }

    void Destroy() override { delete this; }

private:
    bool ReadDocument(const void* bytes, std::size_t length, IXmlDocumentEvents& events)
    {
        xc::SecurityManager security;
        security.setEntityExpansionLimit(m_maxEntityExpansions);
        const std::unique_ptr<xc::SAX2XMLReader> reader(xc::XMLReaderFactory::createXMLReader(&m_memory));
        reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
        CDocumentHandler handler(events, m_locator);
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        reader->setEntityResolver(&handler);
        reader->setLexicalHandler(&handler);
        reader->setDeclarationHandler(&handler);
        const xc::MemBufInputSource source(static_cast<const XMLByte*>(bytes), length, "", false);
        xc::XMLPScanToken token;
        if (!reader->parseFirst(source, token))
            return false;
        while (!events.ShouldStop() && reader->parseNext(token)) {
        }
        if (events.ShouldStop()) {
            reader->parseReset(token);
            return false;
        }
        return true;
    }

    CCappedReaderMemory m_memory;
    unsigned m_maxEntityExpansions;
    const xc::Locator* m_locator = nullptr;
};

class CXercesReaderLibrary final : public IXmlReaderLibrary {
public:
    IXmlReaderSession* CreateSession(const SXmlReaderLimits& limits) override
    {
        if (!IsSetUp())
            return nullptr;
        return new (std::nothrow) CXercesReaderSession(limits);
    }

private:
    // The library is set up once per process and shut down at exit (the module is never unloaded).
    static bool IsSetUp()
    {
        static const bool setUp = [] {
            try {
                xc::XMLPlatformUtils::Initialize("en_US");
                std::atexit([] { xc::XMLPlatformUtils::Terminate(); });
                return true;
            } catch (...) {
                return false;
            }
        }();
        return setUp;
    }
};

} // namespace

} // namespace Vesk::AppEngine

extern "C" __attribute__((visibility("default"))) Vesk::AppEngine::IXmlReaderLibrary* LumbraXmlReaderLibrary(int interfaceVersion)
{
    static Vesk::AppEngine::CXercesReaderLibrary library;
    return interfaceVersion == Vesk::AppEngine::kXmlReaderInterfaceVersion ? &library : nullptr;
}
