#pragma once
// The VSML parser: reads skin and model documents with the XML library's SAX2 reader and turns them
// into a stream of element starts and ends. Every start and end passes one dispatch that runs the
// pre-processor (directives, element definitions, define substitution, templates, REPEAT, recorded
// content) and hands each surviving element to the handler registered under its name.
//
// Documents are outside content: the reader resolves no external entity and loads no external DTD,
// entity expansion is capped (in count, in the characters it makes and in the reader's memory),
// INCLUDE reads only files inside the skin folders (32 deep, never a file already being read),
// template instances are capped, and the budgets of one parse (CParseBudget.h) bound the replayed
// elements, REPEAT iterations, produced text, documents read, characters read and the time of the
// build-time scripts, for the collection items the parse builds too. Build-time scripts follow the
// skin's file rule and the trust of the file their text came from (CBuildTimeScripts.h). Elements
// nested deeper than kMaxOpenElements are ignored with one error; a document nested deeper than
// that itself stops being read there. A start the pre-processor refuses never has its end dispatched.
//
// A parser is used by one thread at a time (in practice the main thread). Main thread.
#include "framework/appengine/parser/CBuildTimeScripts.h"
#include "framework/appengine/parser/CElementHandlers.h"
#include "framework/appengine/parser/CParseBudget.h"
#include "framework/appengine/parser/CSkinParserContext.h"
#include "framework/appengine/parser/IParsedTemplate.h"
#include "framework/appengine/parser/IParserElementHandler.h"
#include "framework/appengine/xmlreader/IXmlReaderSession.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/coreutilities/WordHash.h"
#include "framework/core/events/ICommand.h"
#include "framework/graphics/SkinFileAccess.h"
#include "framework/math/IConstant.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vesk::AppEngine {

// Limits of what one document may make the parser do (the budgets of a whole parse are in
// CParseBudget.h).
inline constexpr int kMaxIncludeDepth = 32;
// Live instances of one template; an invocation refused for it stops the replay of that template
// until its outermost instance has ended.
inline constexpr int kMaxTemplateInstances = 128;
// Template invocations nested in each other; a refused one stops the replay up to the outermost.
inline constexpr int kMaxNestedTemplateInvocations = 256;
inline constexpr int kMaxOpenElements = 512;
inline constexpr unsigned kMaxEntityExpansions = 10000;
// Memory the XML reader may hold at once during a parse: an attribute value made of entity
// references is built whole before it is handed over.
inline constexpr std::size_t kMaxReaderMemoryBytes = std::size_t(64) << 20;

class CSkinParser : public IParserElementHandler {
public:
    explicit CSkinParser(Core::IMessageLog* log);
    ~CSkinParser() override;
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;

    // Configuration.
    void SetRootElementName(const char* name);
    // Lasts until the end of the next parse.
    void SetDefine(const char* name, const char* value);
    // The parser owns the command; false (and the command destroyed) for a null name.
    bool SetStartElementHandler(const char* name, StartElementCommand* command);
    bool SetEndElementHandler(const char* name, EndElementCommand* command);
    void ResetHandlers();
    void ClearFormulaCache();
    // Folders besides the skin folder that INCLUDE may read from (the product's and the user's skins
    // folders).
    void SetSharedSkinFolders(std::vector<std::string> folders) { m_sharedSkinFolders = std::move(folders); }
    [[nodiscard]] const std::vector<std::string>& GetSharedSkinFolders() const { return m_sharedSkinFolders; }
    // The real path of an absolute path inside the skin folder or a shared skins folder; false for
    // any other path (outside, or leaving them through a link).
    [[nodiscard]] bool ConfineSkinFile(const char* path, std::string& out) const;
    void SetReportUnknownElements(bool report) { m_reportUnknownElements = report; }
    // Collection item parsers keep their build-time script engine from one parse to the next.
    void SetKeepScriptEngine(bool keep) { m_keepEngine = keep; }
    // A budget of every parse lowered (tests show a stop in less time); never raised.
    void LowerBudgetLimit(CParseBudget::EKind kind, long long limit) { m_budget->LowerLimit(kind, limit); }
    // Time the build-time scripts of one parse may run together (the engine's run budget, 2 s).
    void SetBuildTimeScriptBudget(std::chrono::milliseconds budget) { m_budget->SetScriptTimeLimit(budget); }
    // The budgets this parser spends (a use of them brackets every parse).
    [[nodiscard]] CParseBudget& GetBudget() const { return *m_budget; }
    // The file rule of the skin being parsed, as its model has it (its trust and its own folder):
    // build-time scripts read files and include script files only inside its own folder, and run
    // with machine access only for text from a file inside a trusted skin's own folder. Without
    // one: no trust, and the folder of the document being parsed. It lasts until it is set again.
    void SetFileAccess(Graphics::CSkinFileAccess access) { m_fileAccess = std::move(access); }
    [[nodiscard]] Graphics::CSkinFileAccess GetScriptFileAccess() const;
    // The parses of this parser belong to the enclosing parser's parse (collection items): they
    // spend its budgets and their build-time scripts follow its file rule.
    void FollowParseOf(const CSkinParser& enclosing);

    // Parsing: false when anything failed; the messages are in the log.
    [[nodiscard]] bool ParseFile(const char* path);
    [[nodiscard]] bool ParseString(const char* text);
    // One document read into the running parse (INCLUDE).
    bool ParseDocumentFile(const char* path);
    // What the last parse depended on besides its defines: the real paths of the documents it read
    // (the first file, then every INCLUDE, in order) and whether it ran a build-time script.
    [[nodiscard]] const std::vector<std::string>& GetDocumentsRead() const { return m_documentsRead; }
    [[nodiscard]] bool HasRunBuildTimeScripts() const { return m_ranScripts; }
    // Whether a parse may run build-time scripts (it may unless told otherwise). One that may not
    // stops, failed, where its first script would run: a pass run only to learn what a later one
    // will find must not run what that one runs.
    void SetRunsBuildTimeScripts(bool runs) { m_runsBuildTimeScripts = runs; }
    // The defines the next parse starts with (those set since the last one).
    [[nodiscard]] const Containers::CNamedAttributes& GetPendingDefines() const { return m_context.m_defines; }
    bool ParseDocumentText(const char* text);

    // Replay entries (IParserElementHandler): recorded elements come back through these.
    bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes,
                        const Containers::SValuesSummary& values) override;
    bool OnEndElement(const char* name) override;
    void OnElementTooLong(const char* name) override;

    // Services for element handlers.
    const char* GetSkinFolder() const { return m_context.m_skinFolder.c_str(); }
    // The same folder as the text it is held in, for searches that take it for every image.
    const std::string& GetSkinFolderText() const { return m_context.m_skinFolder; }
    void SetSkinFolder(const char* path);
    const char* GetCurrentFilePath() const { return m_context.m_currentFile.c_str(); }
    // Script text comes from every file it passed through: the file being read, the files of the
    // templates whose replay is running (a template's parameters come from the file that invokes
    // it, and from where the invocation's own values came), and, for the element being started,
    // the files of the VARIABLE values substituted into it and of the DEFINE that completed it.
    // The first of them outside the folder the access gives its trust, or null when all are
    // inside it.
    [[nodiscard]] const std::string* FindTextSourceOutside(const Graphics::CSkinFileAccess& access) const;
    const char* GetCurrentElementName() const { return m_currentElementName.c_str(); }
    int GetCurrentLineNumber() const;
    bool FileExists(const char* path);
    bool EvaluateIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value);
    bool EvaluateDoubleAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, double& value);
    // Path lookups: new[] texts the caller frees, or null.
    char* GetSuffixedPathAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                   const char* attributeSuffix, const char* fileSuffix) const;
    char* GetPathAttribute(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts) const;
    char* FindPathAttribute(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts);
    char* FindStatePathAttribute(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts);
    char* FindCombinedPathAttribute(const Containers::IConstNamedAttributes& attributes,
                                    const std::vector<const char*>& nameParts, const std::vector<const char*>& suffixParts);
    // The attributes are kept by pointer until EndRecordedContent.
    void BeginRecordedContent(const Containers::IConstNamedAttributes* attributes);
    [[nodiscard]] IParsedTemplate* EndRecordedContent(const Containers::IConstNamedAttributes*& attributes);
    // out: a new[] text the caller frees.
    void ExpandText(const char* text, char*& out) const;
    [[nodiscard]] CSkinParserContext* SaveContext(int flags) const;
    void RestoreContext(const CSkinParserContext& context);
    void ResetParseState();
    void SetCurrentFile(const char* path);

    Core::IMessageLog* GetMessageLog() const { return m_log; }

    // The process-wide system defines.
    static const Containers::CNamedAttributes& GetSystemDefines();

protected:
    virtual bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled);
    virtual bool HandleEndElement(const char* name, bool& handled);

private:
    // Every element start and end looks its name up (the maps do not keep the hashes, so a look-up
    // hashes the names it walks past too): a word at a step.
    struct SNameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const
        {
            return static_cast<std::size_t>(CoreUtilities::WordHash(name.data(), name.size()));
        }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, SNameHash, std::equal_to<>>;
    struct SLocalVariable {
        int depth;
        std::string name;
    };
    // What the start rules made of an element: handed on, dropped (its content is dispatched, its
    // end is not), or refused with its content.
    enum class EStartVerdict { kDispatched, kDropped, kRefused };
    // What one document being read holds: its entities' sizes and its own element depth.
    struct SReaderState {
        NameMap<long long> entitySizes;
        int depth = 0;
        bool stopped = false;
    };

    // Dispatch (CSkinParser.cpp).
    // mayHoldDelimiter false: no value holds a '$' (a replay knows), so none is looked for.
    bool DispatchStart(const char* name, const Containers::IConstNamedAttributes& attributes, bool mayHoldDelimiter = true);
    bool DispatchEnd(const char* name);
    bool StartRules(const char* name, const Containers::IConstNamedAttributes& attributes, EStartVerdict& verdict,
                    bool mayHoldDelimiter = true);
    bool EndRules(const char* name);
    bool StartWithDefines(const char* name, const Containers::CNamedAttributes& attributes, EStartVerdict& verdict);
    // Asked of every element: once the root was seen, a name whose first byte is not the root's
    // passes on that one test (without a root rule, the rule answers at once).
    bool CheckRoot(const char* name, const Containers::IConstNamedAttributes& attributes)
    {
        return (m_rootName[0] != name[0] && m_rootSeen) || CheckRootRule(name, attributes);
    }
    bool CheckRootRule(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool FinishStart(const char* name, const Containers::IConstNamedAttributes& attributes, EStartVerdict& verdict);
    bool RefuseStart(bool& reported, const std::string& reason);
    void ResetBounds();
    bool SubstituteDefines(const char* name, Containers::CNamedAttributes& attributes);
    bool SpendDocument();
    bool SpendProducedText(long long bytes) const;
    bool SpendReplayedElement(std::size_t valueBytes);
    void BeginParse();
    void EndParse();
    void Log(int32_t type, const std::string& text) const;
    // An unknown element's information, its text built only for a log that keeps it.
    void ReportUnknownElement(const char* name);

    // Reading (CSkinParserReader.cpp): the XML reader's events of one document go to CReaderEvents.
    class CReaderEvents;
    class CReadName;
    struct SReaderSessionEnd {
        void operator()(IXmlReaderSession* session) const { session->Destroy(); }
    };
    bool ReadDocument(const void* bytes, std::size_t length);
    bool OpenReaderSession();
    bool CountReadCharacters(const IXmlAttributeList& attributes);
    void StartReadElement(const char16_t* name, const IXmlAttributeList& attributes);
    void EndReadElement(const char16_t* name);
    void StopDocument();
    void ReportReaderMessage(const char16_t* message, long long line, int32_t type, const char* prefix);

    // Directives (CSkinParserDirectives.cpp).
    void RegisterDirectives();
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool IncludeFile(const char* path, bool ignoreMissing);
    bool OnDirectiveEnd() { return true; }
    bool OnDefineStart(const Containers::IConstNamedAttributes&);
    bool OnDefineEnd();
    bool OnUndefineStart(const Containers::IConstNamedAttributes&);
    bool OnUndefineEnd();
    bool OnTemplateStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnTemplateUnload(const Containers::IConstNamedAttributes& attributes);
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatStart(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();
    bool ReplayRepeat(IParsedTemplate& body, const std::vector<std::string>& indexes, const std::string& indexName);
    void PopLocalVariables();
    bool InvokeTemplate(const char* name, IParsedTemplate& parsedTemplate, const Containers::IConstNamedAttributes& attributes);
    void FinishInvocation(const char* name);
    // Notes the files a replay's text comes from: its template's, then its values' sources.
    void PushReplayedFiles(const std::string* templateFile, const std::vector<std::string>& sources);
    void RemoveFromInstanceStack(IParsedTemplateInstance* instance, bool withSeparator);
    void IncludeBuildTimeScript(const Containers::IConstNamedAttributes& attributes);
    // Runs one piece of build-time script work (given the engine for text from the file) within
    // what is left of the parse's script budget.
    template <class Work>
    bool RunBuildTimeScript(const std::string& file, Work work);
    bool StoreVariable(const char* id, const char* value);

    // Text sources of a trusted skin (CSkinParserSources.cpp): where the text of the element being
    // started came from, outside the skin's own folder. Nothing is tracked for a skin without
    // trust, whose script text never gets machine access.
    void BeginTextSources();
    void EndTextSources();
    [[nodiscard]] bool IsOutsideFile(const std::string& file);
    void ForgetOutsideFiles();
    // The files of the outside defines the attributes name ($NAME$), kept for the element.
    void CollectDefineSources(const Containers::IConstNamedAttributes& attributes);
    // The file of the definition of name, when it came from outside, kept for the element.
    void CollectDefinitionSource(const std::string& name);
    // The first outside file the element's text came from, or null.
    [[nodiscard]] const std::string* FindElementSourceOutside();
    // The variable or the definition stored now keeps the element's outside file (or loses one).
    void NoteSource(std::unordered_map<std::string, std::string>& sources, const char* name);
    void AbandonReplay(const IParsedTemplate* parsedTemplate);
    void EndAbandonAfter(const IParsedTemplate& parsedTemplate);
    // The value of a formula: one of whole numbers and + - * ( ) at once, others parsed once per
    // text and parse; false for a formula that is rejected.
    [[nodiscard]] bool EvaluateFormula(const char* text, double& value);

    bool m_reportUnknownElements = true;
    // Room for the unknown-tag messages, reused from one to the next.
    std::string m_unknownTagText;
    CSkinParserContext m_context;
    NameMap<bool> m_fileExists;
    NameMap<std::unique_ptr<Math::IConstant>> m_formulas;
    CElementHandlers m_handlers;
    Core::IMessageLog* m_log;
    bool m_success = true;
    std::string m_currentElementName;
    // The names of the elements read that are being dispatched, the innermost document's last
    // (CReadName).
    std::deque<std::string> m_readNameRooms;
    std::size_t m_readNamesInUse = 0;

    // REPEAT.
    CTemplateParser m_repeatParser;
    int m_repeatCount = 0;
    int m_repeatStart = 0;
    std::string m_repeatIndexList;
    std::string m_repeatIndexName;
    bool m_inRepeat = false;

    // Recorded content.
    std::unique_ptr<CTemplateParser> m_recorder;
    const Containers::IConstNamedAttributes* m_recordedAttributes = nullptr;
    int m_recordingDepth = 0;

    bool m_inDefine = false;
    bool m_inUndefine = false;
    bool m_inTemplate = false;
    bool m_rootSeen = false;

    std::string m_rootName;
    std::set<std::string> m_includedOnce;
    std::deque<IParsedTemplateInstance*> m_pendingInvocations;
    std::vector<IParsedTemplateInstance*> m_instanceStack;
    // The files of the templates whose replay is running, the innermost last (with the outside
    // files an invocation's values came from after its template's; null for a template of unknown
    // origin). They point into the templates, which a replay keeps, and into the invocation's own
    // list of sources, which lives as long as the replay that lists it.
    std::vector<const std::string*> m_replayedFiles;
    // The outside files the values of invocations not finished yet came from.
    std::unordered_map<const IParsedTemplateInstance*, std::vector<std::string>> m_invocationSources;
    // Text sources: whether they are tracked in this parse, the answers per file, and the outside
    // files of the element being started.
    bool m_trackSources = false;
    std::optional<Graphics::CSkinFileAccess> m_sourceAccess;
    NameMap<bool> m_outsideFiles;
    // The answers of m_outsideFiles given last (the map's entries, which stay where they are until
    // it is cleared): each stored variable asks about the same few files, the current one and
    // those of the templates replaying, and these are told apart by their lengths mostly.
    std::array<const std::pair<const std::string, bool>*, 4> m_recentOutsideFiles{};
    std::size_t m_nextRecentOutsideFile = 0;
    std::vector<std::string> m_elementSources;
    std::deque<SLocalVariable> m_localVariables;
    int m_elementDepth = 0;

    // Bounds on what a document makes the parser do.
    std::vector<std::string> m_sharedSkinFolders;
    std::vector<std::string> m_openFiles;
    std::vector<std::string> m_documentsRead;
    bool m_ranScripts = false;
    bool m_runsBuildTimeScripts = true;
    int m_documentDepth = 0;
    int m_openElements = 0;
    int m_refusedOpen = 0;
    // Per open element: whether its start was dropped, so that its end is not dispatched either.
    std::array<bool, kMaxOpenElements + 1> m_droppedEnds{};
    int m_nestedInvocations = 0;
    bool m_depthReported = false;
    bool m_tooLongReported = false;
    std::shared_ptr<CParseBudget> m_budget = std::make_shared<CParseBudget>();
    // A refused template invocation stops the replay of its template (or, for the nesting limit,
    // of every template) until the outermost instance concerned has ended.
    bool m_abandoning = false;
    const IParsedTemplate* m_abandonedTemplate = nullptr;
    // The document being read, and the XML reader's session of this parser (opened by its first
    // document; its memory cap counts every document being read).
    SReaderState m_readerState;
    std::unique_ptr<IXmlReaderSession, SReaderSessionEnd> m_readerSession;
    // REPEAT refusals of the budget so far (a refusal inside a replay stops that replay).
    int m_repeatRefusals = 0;

    CBuildTimeScripts m_scripts;
    bool m_keepEngine = false;
    std::optional<Graphics::CSkinFileAccess> m_fileAccess;
};

} // namespace Vesk::AppEngine
