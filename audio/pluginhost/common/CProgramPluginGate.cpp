#include "audio/pluginhost/common/CProgramPluginGate.h"

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/gui/native/CMainThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace {

struct SListedFormat {
    const char* formatName;
    const char* listName;
};
constexpr SListedFormat kListedFormats[] = {{kVST3FormatName, "scanned-vst3.txt"}, {kVSTFormatName, "scanned-vst.txt"}};

// The folders whose lists the rule holds: the standard one of the product's scans only, whatever
// folders the skins name for theirs. Read at each question: it follows the home folder of the
// moment.
std::vector<std::string> ListFolders()
{
    std::vector<std::string> folders;
    std::string standard = GetStandardScanOutputFolder();
    if (!standard.empty())
        folders.push_back(std::move(standard));
    return folders;
}

// The lists of the folders, each with its stamp now.
std::map<std::string, std::string> CurrentListStamps(const std::vector<std::string>& folders)
{
    std::map<std::string, std::string> stamps;
    for (const std::string& folder : folders)
        for (const SListedFormat& format : kListedFormats) {
            const std::string list = folder + "/" + format.listName;
            stamps[list] = MakeBundleStamp(list.c_str());
        }
    return stamps;
}

} // namespace

CProgramPluginGate::CProgramPluginGate(System::IThreadInvoker& mainThread, bool programWindow)
    : m_gate([this](const std::string& format, const std::string& path) { return IsAllowed(format, path); }, &m_question,
             &mainThread)
{
    m_question.SetGate(&m_gate);
    m_gate.SetAskWithoutEditor(programWindow);
}

CProgramPluginGate::~CProgramPluginGate()
{
    if (m_installed && GetDocumentPluginGate() == &m_gate)
        SetDocumentPluginGate(nullptr);
    m_gate.SetQuestion(nullptr);
}

void CProgramPluginGate::SetVSTFolders(std::string folders)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_vstFolders = std::move(folders);
    m_ruleBuilt = false;
}

void CProgramPluginGate::Install()
{
    SetDocumentPluginGate(&m_gate);
    m_installed = true;
}

void CProgramPluginGate::RefreshRule()
{
    const std::vector<std::string> folders = ListFolders();
    std::map<std::string, std::string> stamps = CurrentListStamps(folders);
    if (m_ruleBuilt && stamps == m_listStamps)
        return;
    // The folders are read at every build: they follow the home folder of the moment.
    m_rule = CPluginPathRule();
    m_rule.SetFolders(kVST3FormatName, GetDefaultVST3Folders());
    m_rule.SetFolders(kVSTFormatName, GetDefaultVSTFolders() + (m_vstFolders.empty() ? "" : ";" + m_vstFolders));
    for (const std::string& folder : folders)
        for (const SListedFormat& format : kListedFormats)
            m_rule.AddList(format.formatName, folder + "/" + format.listName);
    m_listStamps = std::move(stamps);
    m_ruleBuilt = true;
}

bool CProgramPluginGate::IsAllowed(const std::string& formatName, const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RefreshRule();
    return m_rule.IsAllowed(formatName, path);
}

void CProgramPluginGate::InstallForModule()
{
    static GUI::CMainThreadInvoker mainThread;
    static CProgramPluginGate gate(mainThread, false);
    static const bool installed = (gate.Install(), true);
    (void)installed;
}

} // namespace Vesk::Audio::PluginHost
