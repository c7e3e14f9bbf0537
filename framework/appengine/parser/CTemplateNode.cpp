#include "framework/appengine/parser/CTemplateNode.h"

#include "framework/appengine/parser/IParserElementHandler.h"

#include "framework/core/containers/SubstituteNames.h"

namespace Vesk::AppEngine {

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes, bool contentNode)
    : m_name(name != nullptr ? name : ""), m_contentNode(contentNode)
{
    if (attributes != nullptr)
        m_attributes = *attributes;
}

CTemplateNode::CTemplateNode(const CTemplateNode& other)
    : m_name(other.m_name), m_attributes(other.m_attributes), m_contentNode(other.m_contentNode)
{
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<CTemplateNode>(*child));
}

CTemplateNode::~CTemplateNode() = default;

std::unique_ptr<CParsedTemplateNodeInstance> CTemplateNode::NewInstance(const Containers::CNamedAttributes& parameters,
                                                                        IParserElementHandler* handler) const
{
    if (m_contentNode)
        return std::make_unique<CParsedTemplateContentNodeInstance>(handler, this);
    auto instance = std::make_unique<CParsedTemplateNodeInstance>(handler, this);
    if (instance->Continue(parameters))
        return nullptr;
    return instance;
}

CTemplateRootNode::CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(id, &attributes, false)
{
    EditAttributes().RemoveValue("id");
}

CTemplateRootNode::CTemplateRootNode(const CTemplateRootNode& other) : CTemplateNode(other), IParsedTemplate() {}

IParsedTemplateInstance* CTemplateRootNode::NewInstance(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler* handler)
{
    return new CParsedTemplateRootNodeInstance(this, parameters, handler);
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

bool CParsedTemplateNodeInstance::Continue(const Containers::CNamedAttributes& parameters)
{
    if (!m_pending && !m_started) {
        m_started = true;
        Containers::CNamedAttributes attributes(m_node->GetAttributes());
        Containers::SubstituteAttributeNames(parameters, attributes, '$');
        (void)m_handler->OnStartElement(m_node->GetName().c_str(), attributes);
    }
    if (!ContinueChildren(parameters))
        return false;
    (void)m_handler->OnEndElement(m_node->GetName().c_str());
    return true;
}

bool CParsedTemplateNodeInstance::ContinueChildren(const Containers::CNamedAttributes& parameters)
{
    if (m_pending && m_pending->Continue(parameters))
        m_pending.reset();
    const auto& children = m_node->GetChildren();
    while (!m_pending && m_position < children.size())
        m_pending = children[m_position++]->NewInstance(parameters, m_handler);
    return !m_pending;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(CTemplateRootNode* root,
                                                                 const Containers::IConstNamedAttributes& parameters,
                                                                 IParserElementHandler* handler)
    : CParsedTemplateNodeInstance(handler, root), m_root(root), m_parameters(root->GetAttributes())
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(parameters.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(parameters.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        m_parameters.SetValue(names->GetValue(), values->GetValue());
    m_started = true;
    root->AcquireInstance();
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance()
{
    m_pending.reset();
    m_root->ReleaseInstance();
}

void CParsedTemplateRootNodeInstance::ExpandText(const char* text, char*& out) const
{
    Core::CCharString expanded(text);
    Containers::SubstituteNames(m_parameters, expanded, '$');
    out = expanded.Duplicate();
}

} // namespace Vesk::AppEngine
