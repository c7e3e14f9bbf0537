/*
 * Execute drives one analysis run from start to end, and the Publish methods hand its outcome to
 * the connected model objects. The run gathers rows into m_working, computes, stores the result in
 * the property and then writes the outputs, each of which is skipped when its object is not
 * connected. m_analysed carries the document names and paths from the gathering step to the
 * publishing steps and is emptied at the end. Connect has to find the property first, since
 * without it Execute does nothing but clear that list.
 */
#include "framework/appengine/actions/CPCAnalyzeAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/PCAActionSupport.h"
#include "framework/appengine/actions/PCACollectionItems.h"
#include "framework/datamodel/objects/NumberText.h"

namespace Vesk::AppEngine::ModelActions {

using ActionAttributes::ReadText;

namespace {

// The C-locale fixed-point text of the number with 17 digits after the point.
std::string FixedText(double value)
{
    // The longest finite double has 309 digits before the point; with sign, point, 17 decimals and
    // the terminator that makes 329 characters, so 400 is enough.
    char buffer[400];
    const int length = DataModel::Objects::NumberText::Print(buffer, sizeof buffer, "%.17f", value);
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

void CPCAnalyzeAction::SAnalysedFiles::Clear()
{
    names.clear();
    paths.clear();
    fullPaths.clear();
}

CPCAnalyzeAction::CPCAnalyzeAction(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(ReadText(attributes, "property_id")), m_paramIds(ReadText(attributes, "param_ids")),
      m_paramPaths(ReadText(attributes, "param_paths")),
      m_wildcards(ActionAttributes::NormalizedPath(ReadText(attributes, "wildcards"))),
      m_wildcardsStringId(ReadText(attributes, "wildcards_string_id")),
      m_filesCollectionId(ReadText(attributes, "io_files_collection_id")),
      m_resultsCollectionId(ReadText(attributes, "results_collection_id")),
      m_resultsStringId(ReadText(attributes, "results_string_id")), m_accuracyParamId(ReadText(attributes, "accuracy_param_id")),
      m_currentFilePathStringId(ReadText(attributes, "current_file_path_string_id"))
{
    // The whole list is normalised as one path first, then each root on its own.
    const std::string roots = ActionAttributes::NormalizedPath(ReadText(attributes, "root_path"));
    m_roots.AddFromText(roots.c_str(), ';');
}

bool CPCAnalyzeAction::Connect(IAppModelConnect& model)
{
    // CollectDocuments and ReadRow ask this object before they list a folder or load a document,
    // so it has to be in place before the first Execute.
    m_fileAccess = model.GetFileAccess();
    Core::IMessageLog* log = GetMessageLog();
    const bool property = ConnectAlways(model, m_propertyId, "property", log, m_property);
    (void)ConnectId(model, m_resultsStringId, "string", m_resultsString);
    (void)ConnectId(model, m_wildcardsStringId, "string", m_wildcardsString);
    (void)ConnectId(model, m_accuracyParamId, "param", m_accuracy);
    (void)ConnectId(model, m_currentFilePathStringId, "string", m_currentFilePath);
    // A relink starts a new list, so that the rows keep one value per "param_paths" entry.
    m_params.clear();
    ConnectList(model, m_paramIds, "parameter", log, m_params);
    // A collection that is missing declares its columns (the pre-processing pass records them).
    if (!ConnectId(model, m_filesCollectionId, "collection", m_files))
        (void)model.GetObject((m_filesCollectionId + "[].path").c_str());
    // With the id "res" and no such collection, the model is asked for "res[].name", "res[].x" and
    // "res[].y".
    if (!ConnectId(model, m_resultsCollectionId, "collection", m_results)) {
        for (const char* column : {"[].name", "[].x", "[].y"})
            (void)model.GetObject((m_resultsCollectionId + column).c_str());
    }
    // The other objects are optional, so a failed lookup of one of them does not change the
    // result.
    return property;
}

void CPCAnalyzeAction::Disconnect()
{
    // m_params is left as it is: while m_property is null Execute returns before reading it, and
    // Connect clears it before filling it again.
    m_wildcardsString = nullptr;
    m_files = nullptr;
    m_property = nullptr;
    m_resultsString = nullptr;
    m_currentFilePath = nullptr;
    m_accuracy = nullptr;
    m_results = nullptr;
}

void CPCAnalyzeAction::Execute()
{
    // The last analysis stays in m_working, because this return comes before the reset.
    if (m_property == nullptr) {
        m_analysed.Clear();
        return;
    }
    CPCAData& data = m_working.GetData();
    data.Reset();
    // The count must be set before documents are collected, because ReadRow rejects a row whose
    // length differs from it. It follows the parameter list, not "param_paths".
    data.SetVariableCount(static_cast<std::int32_t>(m_params.size()));
    m_analysed.Clear();
    // A connected string replaces the attribute for this run, even when its text is empty, which
    // lets every path match.
    m_runWildcards = m_wildcardsString != nullptr
                         ? ActionAttributes::NormalizedPath(ActionAttributes::ReadString(m_wildcardsString, ""))
                         : m_wildcards;
    CollectDocuments();
    data.Compute();
    m_property->SetValue(m_working);

    PublishAccuracy();
    PublishResultsText();
    PublishResultsCollection();
    PublishCurrentFilePaths();
    // This comes after the outputs because it may resize the very collection that CollectDocuments
    // read its paths from.
    RewriteFileList();
    m_analysed.Clear();
}

void CPCAnalyzeAction::PublishAccuracy()
{
    if (m_accuracy == nullptr)
        return;
    ActionAttributes::SetInOneEdit(*m_accuracy, ValueAt(*m_accuracy, m_working.GetData().GetExplainedVariance(2)));
}

void CPCAnalyzeAction::PublishResultsText()
{
    if (m_resultsString == nullptr)
        return;
    // Row n of the projection belongs to the n-th accepted document, which is also entry n of
    // m_analysed.names.
    const Eigen::MatrixXd p = m_working.GetData().GetNormalizedProjection();
    std::string text;
    if (p.cols() >= 2 && p.rows() >= 1) {
        // An estimate, not a limit: two numbers such as 0.12345678901234568 take 38 characters and
        // the separators 3, which leaves 9 for the name.
        text.reserve(static_cast<std::size_t>(p.rows()) * 50);
        // The first axis is the last column and the second axis the one before it: with 5 columns,
        // x is read from column 4 and y from column 3.
        const Eigen::Index x = p.cols() - 1;
        for (Eigen::Index row = 0; row < p.rows(); ++row) {
            if (static_cast<std::size_t>(row) < m_analysed.names.size())
                text += m_analysed.names[static_cast<std::size_t>(row)];
            text += ";" + FixedText(p(row, x)) + ";" + FixedText(p(row, x - 1)) + "\n";
        }
    }
    // Without two columns and a row the text is still written, as an empty one, so no table of an
    // earlier run remains.
    ActionAttributes::SetInOneEdit(*m_resultsString, text.c_str());
}

void CPCAnalyzeAction::PublishResultsCollection()
{
    if (m_results == nullptr)
        return;
    const Eigen::MatrixXd p = m_working.GetData().GetNormalizedProjection();
    // Two axes are needed for x and y; with fewer the collection is emptied rather than left with
    // old items.
    if (p.cols() < 2) {
        m_results->SetCount(0);
        return;
    }
    const int count = static_cast<int>(p.rows());
    // The items must exist before their name, x and y can be looked up. An item that lacks one of
    // the three still gets the others.
    m_results->SetCount(count);
    const Eigen::Index x = p.cols() - 1;
    for (int item = 0; item < count; ++item) {
        const auto index = static_cast<std::size_t>(item);
        if (auto* name = ItemObject<DataModel::ICaptureString>(*m_results, item, "name"))
            ActionAttributes::SetInOneEdit(*name, index < m_analysed.names.size() ? m_analysed.names[index].c_str() : "");
        if (auto* px = ItemObject<DataModel::ICaptureParam>(*m_results, item, "x"))
            ActionAttributes::SetInOneEdit(*px, p(item, x));
        if (auto* py = ItemObject<DataModel::ICaptureParam>(*m_results, item, "y"))
            ActionAttributes::SetInOneEdit(*py, p(item, x - 1));
    }
}

void CPCAnalyzeAction::PublishCurrentFilePaths()
{
    if (m_currentFilePath == nullptr)
        return;
    // The paths pass through the one string in turn, within a single capture, so it ends up
    // holding the last document's path. With no documents the capture opens and closes without a
    // value.
    m_currentFilePath->BeginCapture();
    for (const std::string& path : m_analysed.fullPaths)
        m_currentFilePath->SetValue(path.c_str());
    m_currentFilePath->EndCapture();
}

void CPCAnalyzeAction::RewriteFileList()
{
    // Each list item adds at most one path, so equal counts mean that none was skipped. If 2 of 5
    // items were rejected, the collection shrinks to 3 and the remaining paths move up to close
    // the gaps.
    if (m_files == nullptr || static_cast<std::size_t>(m_files->GetCount()) == m_analysed.paths.size())
        return;
    const int count = static_cast<int>(m_analysed.paths.size());
    m_files->SetCount(count);
    for (int item = 0; item < count; ++item) {
        if (auto* path = ItemObject<DataModel::ICaptureString>(*m_files, item, "path"))
            ActionAttributes::SetInOneEdit(*path, m_analysed.paths[static_cast<std::size_t>(item)].c_str());
    }
}

} // namespace Vesk::AppEngine::ModelActions
