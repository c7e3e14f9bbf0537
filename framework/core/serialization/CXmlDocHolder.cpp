#include "framework/core/serialization/CXmlDocHolder.h"

#include <tinyxml2.h>

namespace Vesk::Serialization {

CXmlDocHolder::CXmlDocHolder() : m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {}

CXmlDocHolder::~CXmlDocHolder() = default;

} // namespace Vesk::Serialization
