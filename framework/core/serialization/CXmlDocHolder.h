#pragma once
#include <memory>

namespace tinyxml2 {
class XMLDocument;
}

namespace Vesk::Serialization {

// Owns one XML document, parsed with entity processing on and whitespace preserved.
class CXmlDocHolder {
public:
    CXmlDocHolder();
    CXmlDocHolder(const CXmlDocHolder&) = delete;
    CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;
    virtual ~CXmlDocHolder();

    tinyxml2::XMLDocument& GetDocument() const { return *m_document; }

private:
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
};

} // namespace Vesk::Serialization
