#include "framework/appengine/parser/CSkinParser.h"

#include "framework/appengine/parser/CXMLNamedAttributes.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

namespace Vesk::AppEngine {

namespace xc = XERCES_CPP_NAMESPACE;

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;
constexpr int32_t kInformation = 2;

bool ContainsDelimiter(const Containers::IConstNamedAttributes& attributes)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (values->First(); !values->IsEnd(); values->Next()) {
        if (values->GetValue() != nullptr && std::strchr(values->GetValue(), '$') != nullptr)
            return true;
    }
    return false;
}

// The XML library is set up once per process and shut down at exit.
void InitialiseXmlLibrary()
{
    static const bool initialised = [] {
        try {
            xc::XMLPlatformUtils::Initialize("en_US");
            std::atexit([] { xc::XMLPlatformUtils::Terminate(); });
            return true;
        } catch (...) {
            return false;
        }
    }();
    (void)initialised;
}

// The "C" locale for the calling thread during a parse, so that numbers read and written with '.'.
class CScopedCLocale {
public:
    CScopedCLocale()
    {
        thread_local struct SHolder {
            locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
            ~SHolder()
            {
                if (locale != static_cast<locale_t>(nullptr))
                    freelocale(locale);
            }
        } holder;
        if (holder.locale != static_cast<locale_t>(nullptr))
            m_previous = uselocale(holder.locale);
    }
    ~CScopedCLocale()
    {
        if (m_previous != static_cast<locale_t>(nullptr))
            uselocale(m_previous);
    }
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

// Documents are read whole into memory, up to this size.
constexpr std::uintmax_t kMaxDocumentBytes = std::uintmax_t(64) << 20;

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    stream.seekg(0, std::ios::end);
    const std::streamoff size = stream.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxDocumentBytes)
        return false;
    stream.seekg(0, std::ios::beg);
    text.resize(static_cast<std::size_t>(size));
    stream.read(text.data(), size);
    return static_cast<std::streamoff>(stream.gcount()) == size;
}

std::string FolderDefine(void (*get)(char**))
{
    char* folder = nullptr;
    get(&folder);
    std::string text = folder != nullptr ? folder : "";
    delete[] folder;
    return text;
}

} // namespace

const Containers::CNamedAttributes& CSkinParser::GetSystemDefines()
{
    static const Containers::CNamedAttributes defines = [] {
        Containers::CNamedAttributes table;
        const std::string programs = FolderDefine(&System::GetProgramsFolder);
        table.SetValue("_SYSTEM_TYPE_", "Linux");
        table.SetValue("_PROGRAM_FILES_PATH_", programs.c_str());
        table.SetValue("_PROGRAM_FILES_PATH_X86_", programs.c_str());
        table.SetValue("_PROGRAM_FILES_PATH_X64_", programs.c_str());
        table.SetValue("_USER_DOCUMENTS_PATH_", FolderDefine(&System::GetDocumentsFolder).c_str());
        table.SetValue("_PROCESSOR_ARCHITECTURE_", "x64");
        table.SetValue("_CPU_ARCH_", "x64");
        return table;
    }();
    return defines;
}

CSkinParser::CSkinParser(Core::IMessageLog* log) : m_context(log), m_log(log), m_repeatParser("REPEAT", "", log)
{
    InitialiseXmlLibrary();
    RegisterDirectives();
}

CSkinParser::~CSkinParser()
{
    EndParse();
}

void CSkinParser::Log(int32_t type, const std::string& text) const
{
    m_log->Log(type, text.c_str(), 0);
}

void CSkinParser::SetRootElementName(const char* name)
{
    m_rootName = name != nullptr ? name : "";
}

void CSkinParser::SetDefine(const char* name, const char* value)
{
    m_context.m_defines.SetValue(name, value);
}

bool CSkinParser::SetStartElementHandler(const char* name, StartElementCommand* command)
{
    std::unique_ptr<StartElementCommand> owned(command);
    if (name == nullptr)
        return false;
    m_startHandlers.insert_or_assign(name, std::move(owned));
    return true;
}

bool CSkinParser::SetEndElementHandler(const char* name, EndElementCommand* command)
{
    std::unique_ptr<EndElementCommand> owned(command);
    if (name == nullptr)
        return false;
    m_endHandlers.insert_or_assign(name, std::move(owned));
    return true;
}

void CSkinParser::ResetHandlers()
{
    m_startHandlers.clear();
    m_endHandlers.clear();
    RegisterDirectives();
}

void CSkinParser::ClearFormulaCache()
{
    m_formulas.clear();
}

// ---- Parsing

bool CSkinParser::ParseFile(const char* path)
{
    const CScopedCLocale locale;
    BeginParse();
    Core::CCharString file(path);
    System::NormalizePath(file);
    if (!file.IsEmpty() && file.GetString()[0] != '/' && !m_context.m_skinFolder.empty())
        System::MakeAbsolutePath(file, m_context.m_skinFolder.c_str());
    m_context.m_skinFolder = System::GetFolderPart(file.GetString()).GetString();
    const bool result = ParseDocumentFile(file.GetString());
    EndParse();
    return result;
}

bool CSkinParser::ParseString(const char* text)
{
    const CScopedCLocale locale;
    BeginParse();
    const bool result = ParseDocumentText(text);
    EndParse();
    return result;
}

void CSkinParser::BeginParse()
{
    m_repeatParser.Reset();
    m_repeatCount = m_repeatStart = 0;
    m_repeatIndexList.clear();
    m_repeatIndexName.clear();
    m_inRepeat = false;
    m_includedOnce.clear();
    m_rootSeen = m_inDefine = m_inUndefine = m_inTemplate = false;
    m_elementDepth = 0;
    m_success = true;
    m_openElements = m_refusedOpen = m_nestedInvocations = 0;
    m_replayedElements = 0;
    m_replayBudgetReported = m_depthReported = false;
    const Containers::CNamedAttributes& system = GetSystemDefines();
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(system.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(system.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        m_context.m_defines.SetValue(names->GetValue(), values->GetValue());
}

void CSkinParser::EndParse()
{
    for (IParsedTemplateInstance* instance : m_pendingInvocations)
        delete instance;
    m_pendingInvocations.clear();
    m_localVariables.clear();
    m_recorder.reset();
    m_recordedAttributes = nullptr;
    m_recordingDepth = 0;
    m_instanceStack.clear();
    m_context.m_definitions.Clear();
    m_context.m_templates.Reset();
    m_repeatParser.Reset();
    m_repeatCount = m_repeatStart = 0;
    m_repeatIndexList.clear();
    m_repeatIndexName.clear();
    m_inRepeat = false;
    m_context.m_defines.Clear();
    m_includedOnce.clear();
    m_rootSeen = m_inDefine = m_inUndefine = m_inTemplate = false;
    m_context.m_skinFolder.clear();
    m_elementDepth = 0;
    m_openElements = m_refusedOpen = m_nestedInvocations = 0;
    m_replayedElements = 0;
    m_replayBudgetReported = m_depthReported = false;
    if (m_keepEngine) {
        m_engine.DiscardModule();
    } else if (m_engineInitialised) {
        m_engineInitialised = false;
        m_engine.Reset();
    }
}

void CSkinParser::ResetParseState()
{
    EndParse();
    BeginParse();
}

void CSkinParser::SetCurrentFile(const char* path)
{
    Core::CCharString file(path);
    System::NormalizePath(file);
    m_context.m_currentFile = file.GetString();
    Core::CCharString folder = System::GetFolderPart(file.GetString());
    m_context.m_defines.SetValue("_FILE_", file.GetString());
    m_context.m_defines.SetValue("_DIR_", folder.GetString());
}

bool CSkinParser::ParseDocumentFile(const char* path)
{
    const std::string previousFile = m_context.m_currentFile;
    SetCurrentFile(path);
    bool result = false;
    std::string text;
    if (!FileExists(m_context.m_currentFile.c_str())) {
        Log(kError, m_context.m_currentFile + ": file does not exist");
        m_success = false;
    } else if (!ReadWholeFile(m_context.m_currentFile, text)) {
        Log(kError, m_context.m_currentFile + ": file cannot be read (or is larger than 64 MiB)");
        m_success = false;
    } else {
        std::string real;
        if (!System::ResolveExistingPath(m_context.m_currentFile, real))
            real = m_context.m_currentFile;
        m_openFiles.push_back(real);
        xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "", false);
        result = ReadDocument(source);
        m_openFiles.pop_back();
    }
    SetCurrentFile(previousFile.c_str());
    return result;
}

bool CSkinParser::ParseDocumentText(const char* text)
{
    if (text == nullptr)
        return false;
    xc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), std::strlen(text), "", false);
    return ReadDocument(source);
}

// Reads one document with a reader of its own; readers nest when INCLUDE reads inside a handler.
bool CSkinParser::ReadDocument(xc::InputSource& source)
{
    const xc::Locator* previousLocator = m_locator;
    xc::SAX2XMLReader* previousReader = m_reader;
    const int openElements = m_openElements;
    const int refusedOpen = m_refusedOpen;
    m_locator = nullptr;
    ++m_documentDepth;
    bool result = false;
    std::unique_ptr<xc::SAX2XMLReader> reader;
    xc::SecurityManager security;
    security.setEntityExpansionLimit(kMaxEntityExpansions);
    try {
        reader.reset(xc::XMLReaderFactory::createXMLReader());
        reader->setFeature(xc::XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(xc::XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xc::XMLUni::fgXercesSecurityManager, &security);
        reader->setContentHandler(this);
        reader->setErrorHandler(this);
        reader->setEntityResolver(this);
        m_reader = reader.get();
        reader->parse(source);
        result = m_success;
    } catch (const xc::OutOfMemoryException& exception) {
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
    --m_documentDepth;
    // A document that ended early (a fatal error) never sends the ends of its open elements.
    m_openElements = openElements;
    m_refusedOpen = refusedOpen;
    return result;
}

// ---- Reader callbacks

void CSkinParser::setDocumentLocator(const xc::Locator* locator)
{
    m_locator = locator;
}

void CSkinParser::startElement(const XMLCh*, const XMLCh*, const XMLCh* qName, const xc::Attributes& attributes)
{
    TranscodeToUTF8(qName, m_currentElementName);
    CXMLNamedAttributes named;
    const XMLSize_t count = attributes.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
        named.SetXMLValue(attributes.getQName(i), attributes.getValue(i));
    const std::string name = m_currentElementName;
    (void)DispatchStart(name.c_str(), named);
}

void CSkinParser::endElement(const XMLCh*, const XMLCh*, const XMLCh* qName)
{
    TranscodeToUTF8(qName, m_currentElementName);
    const std::string name = m_currentElementName;
    (void)DispatchEnd(name.c_str());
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

// ---- Dispatch

bool CSkinParser::RefuseStart(bool& reported, const std::string& reason)
{
    if (!reported) {
        reported = true;
        Log(kError, reason);
    }
    ++m_refusedOpen;
    m_success = false;
    return false;
}

bool CSkinParser::OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_refusedOpen == 0 && (m_replayBudgetReported || ++m_replayedElements > m_replayLimit))
        return RefuseStart(m_replayBudgetReported, "Too many replayed elements: a document may replay at most " +
                                                       std::to_string(m_replayLimit) + " elements");
    return DispatchStart(name, attributes);
}

bool CSkinParser::OnEndElement(const char* name)
{
    return DispatchEnd(name);
}

bool CSkinParser::DispatchStart(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_refusedOpen > 0) {
        ++m_refusedOpen; // inside an element that was refused
        return false;
    }
    if (m_openElements >= kMaxOpenElements)
        return RefuseStart(m_depthReported, "Elements nested more than 512 deep are ignored");
    ++m_openElements;
    const bool result = StartRules(name, attributes);
    if (!result)
        m_success = false;
    return result;
}

bool CSkinParser::DispatchEnd(const char* name)
{
    if (m_refusedOpen > 0) {
        --m_refusedOpen;
        return false;
    }
    const bool result = EndRules(name);
    if (m_openElements > 0)
        --m_openElements;
    if (!result)
        m_success = false;
    return result;
}

bool CSkinParser::StartRules(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_inRepeat) {
        m_repeatParser.RecordStartElement(name, attributes);
        return true;
    }
    if (m_inDefine) {
        ++m_elementDepth;
        if (m_startHandlers.find(std::string_view(name)) != m_startHandlers.end()) {
            Log(kError,
                std::string(name) + ": you cannot redefine reserved elements. Please choose another name for your definition");
            return false;
        }
        Containers::CNamedAttributes definition(attributes);
        Containers::SubstituteAttributeNames(m_context.m_defines, definition, '$');
        m_context.m_definitions.Define(name, definition);
        return true;
    }
    if (m_inTemplate) {
        m_context.m_templates.RecordStartElement(name, attributes);
        return true;
    }
    if (m_inUndefine) {
        ++m_elementDepth;
        (void)m_context.m_definitions.Undefine(name);
        return true;
    }
    // Most elements need neither a definition nor a substitution: they go on without a copy.
    if (m_context.m_definitions.GetBaseType(name) == nullptr && !ContainsDelimiter(attributes))
        return CheckRoot(name, attributes) && FinishStart(name, attributes);
    Containers::CNamedAttributes work(attributes);
    // Definitions chain without recursion: stored chains never loop.
    std::string current = name;
    for (;;) {
        if (!CheckRoot(current.c_str(), work))
            return false;
        const char* base = m_context.m_definitions.ApplyDefinition(current.c_str(), work);
        if (base == nullptr)
            break;
        current = base;
    }
    Containers::SubstituteAttributeNames(m_context.m_defines, work, '$');
    return FinishStart(current.c_str(), work);
}

bool CSkinParser::CheckRoot(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (m_rootName.empty())
        return true;
    if (!m_rootSeen) {
        m_rootSeen = true;
        if (m_rootName != name) {
            Log(kError, "Invalid file: root element must be '" + m_rootName + "'");
            return false;
        }
        IncludeBuildTimeScript(attributes);
        return true;
    }
    if (m_rootName == name) {
        Log(kError, "Invalid file: '" + m_rootName + "' is reserved for root element");
        return false;
    }
    return true;
}

bool CSkinParser::FinishStart(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (IParsedTemplate* parsedTemplate = m_context.m_templates.Find(name))
        return InvokeTemplate(name, *parsedTemplate, attributes);
    if (m_recorder && m_recordingDepth >= 0) {
        ++m_recordingDepth;
        m_recorder->RecordStartElement(name, attributes);
        return true;
    }
    ++m_elementDepth;
    bool handled = false;
    return HandleStartElement(name, attributes, handled);
}

bool CSkinParser::EndRules(const char* name)
{
    std::string current = name;
    for (;;) {
        if (m_inRepeat && !m_repeatParser.IsDefinitionEnd(current.c_str())) {
            m_repeatParser.RecordEndElement(current.c_str());
            return true;
        }
        if (m_inTemplate && !m_context.m_templates.IsDefinitionEnd(current.c_str())) {
            m_context.m_templates.RecordEndElement(current.c_str());
            return true;
        }
        const char* base = (m_inDefine || m_inUndefine) ? nullptr : m_context.m_definitions.GetBaseType(current.c_str());
        if (base == nullptr)
            break;
        current = base;
    }
    if (m_context.m_templates.Find(current.c_str()) != nullptr) {
        FinishInvocation(current.c_str());
        return true;
    }
    if (m_recorder && m_recordingDepth > 0) {
        --m_recordingDepth;
        m_recorder->RecordEndElement(current.c_str());
        return true;
    }
    bool result = true;
    const bool definitionChild = (m_inDefine && current != "DEFINE") || (m_inUndefine && current != "UNDEFINE");
    if (!definitionChild) {
        bool handled = false;
        result = HandleEndElement(current.c_str(), handled);
    }
    --m_elementDepth;
    PopLocalVariables();
    return result;
}

bool CSkinParser::HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled)
{
    handled = false;
    const auto found = m_startHandlers.find(std::string_view(name));
    if (found != m_startHandlers.end()) {
        handled = true;
        return found->second->Execute(attributes);
    }
    if (m_reportUnknownElements)
        Log(kInformation, std::string("Skipping '") + name + "': unknown tag");
    return true;
}

bool CSkinParser::HandleEndElement(const char* name, bool& handled)
{
    handled = false;
    const auto found = m_endHandlers.find(std::string_view(name));
    if (found == m_endHandlers.end())
        return true;
    handled = true;
    return found->second->Execute();
}

} // namespace Vesk::AppEngine
