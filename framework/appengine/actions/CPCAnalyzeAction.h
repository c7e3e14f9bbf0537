#pragma once
// "PCAnalyze": reads one value per parameter from each of a set of XML documents (a file-list
// collection, or every matching file below the root folders), analyses the rows' principal
// components, stores the analysis in a custom property and publishes the documents' positions on
// the first two axes (a text table, a results collection) and the share of variance they explain.
// Runs on the main thread; files are read during Execute, only regular files, and for a skin
// without trust only the documents and folders its file rule lets it load and list.

#include <string>
#include <vector>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CPCADataPropertyValue.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/ICollection.h"
#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::AppEngine::ModelActions {

class CPCAnalyzeAction : public CBaseCustomAction {
public:
    // Folders below a root are entered at most this deep.
    static constexpr int kMaxFolderDepth = 64;

    explicit CPCAnalyzeAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    // True when the property was found. The parameter list is made anew.
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    // The analysis of the last run (what the property received).
    [[nodiscard]] const CPCADataPropertyValue& GetWorkingValue() const { return m_working; }

private:
    // The documents of one run, in step: names without extension, paths as given, full paths.
    struct SAnalysedFiles {
        std::vector<std::string> names;
        std::vector<std::string> paths;
        std::vector<std::string> fullPaths;
        void Clear();
    };

    // Collecting rows (CPCAnalyzeActionFiles.cpp).
    void CollectDocuments();
    void AnalyzeFolder(const std::string& root, const std::string& relative, int depth);
    void AnalyzeFile(const std::string* root, const std::string& path);
    [[nodiscard]] bool MatchesWildcards(const std::string& path) const;
    [[nodiscard]] std::string FullPathOf(const std::string* root, const std::string& path) const;
    // The row of the document, false when it does not load or lacks values.
    [[nodiscard]] bool ReadRow(const std::string& fullPath, std::vector<double>& row) const;

    // Publishing a run's results.
    void PublishAccuracy();
    void PublishResultsText();
    void PublishResultsCollection();
    void PublishCurrentFilePaths();
    void RewriteFileList();

    // Attributes.
    std::string m_propertyId;
    std::string m_paramIds;
    std::string m_paramPaths;
    System::CRootPathList m_roots;
    std::string m_wildcards;
    std::string m_wildcardsStringId;
    std::string m_filesCollectionId;
    std::string m_resultsCollectionId;
    std::string m_resultsStringId;
    std::string m_accuracyParamId;
    std::string m_currentFilePathStringId;

    // Connected objects.
    Graphics::CSkinFileAccess m_fileAccess;
    DataModel::ICaptureCustomProperty* m_property = nullptr;
    DataModel::IConstCaptureString* m_wildcardsString = nullptr;
    DataModel::ICollection* m_files = nullptr;
    DataModel::ICollection* m_results = nullptr;
    DataModel::ICaptureString* m_resultsString = nullptr;
    DataModel::ICaptureParam* m_accuracy = nullptr;
    DataModel::ICaptureString* m_currentFilePath = nullptr;
    std::vector<DataModel::IConstCaptureParam*> m_params;

    // Run state.
    std::string m_runWildcards;
    SAnalysedFiles m_analysed;
    CPCADataPropertyValue m_working;
};

class CPCAnalyzeActionFactory : public TCustomActionFactory<CPCAnalyzeActionFactory, CPCAnalyzeAction> {};

} // namespace Vesk::AppEngine::ModelActions
