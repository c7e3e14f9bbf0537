#include "framework/core/serialization/CXmlDataObject.h"

#include <tinyxml2.h>

#include <cstring>

#include "framework/core/system/CReplacingFile.h"

namespace Vesk::Serialization {

namespace {

tinyxml2::XMLElement* NewDocumentRoot(tinyxml2::XMLDocument& document, const char* rootName)
{
    document.InsertEndChild(document.NewDeclaration());
    return static_cast<tinyxml2::XMLElement*>(
        document.InsertEndChild(document.NewElement(rootName != nullptr ? rootName : "Root")));
}

// Text beside the root element: the parser takes some such documents (text after the root's closing
// tag), but their saved form does not parse again, so they are refused at load.
bool HasTextBesideRoot(const tinyxml2::XMLDocument& document)
{
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->ToText() != nullptr)
            return true;
    }
    return false;
}

} // namespace

CXmlDataObject::CXmlDataObject(const char* rootName, std::int32_t mode)
    : CXmlDocHolder(), CXmlBaseDataObject(nullptr, mode, nullptr, false)
{
    SetCurrentElement(NewDocumentRoot(GetDocument(), rootName));
}

CXmlDataObject::CXmlDataObject(const CXmlDataObject& other)
    : CXmlDocHolder(), CXmlBaseDataObject(nullptr, other.GetMode(), other.GetContext(), other.IsIncremental())
{
    char* text = nullptr;
    other.SaveToText(text);
    LoadFromText(text);
    delete[] text;
}

CXmlDataObject::~CXmlDataObject() = default;

bool CXmlDataObject::SaveToText(char*& text) const
{
    tinyxml2::XMLPrinter printer(nullptr, true);
    GetDocument().Print(&printer);
    const int size = printer.CStrSize(); // includes the terminator
    text = new char[size > 0 ? size : 1];
    if (size > 0)
        std::memcpy(text, printer.CStr(), static_cast<std::size_t>(size));
    else
        text[0] = '\0';
    return true;
}

bool CXmlDataObject::LoadFromText(const char* text, long long length)
{
    tinyxml2::XMLDocument& document = GetDocument();
    document.Clear();
    SetCurrentElement(nullptr);
    if (text == nullptr)
        return false;
    const std::size_t bytes = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    return TakeParsed(document.Parse(text, bytes) == tinyxml2::XML_SUCCESS);
}

bool CXmlDataObject::TakeParsed(bool parsed)
{
    tinyxml2::XMLDocument& document = GetDocument();
    if (!parsed || HasTextBesideRoot(document)) {
        document.Clear();
        return false;
    }
    SetCurrentElement(document.FirstChildElement());
    return GetCurrentElement() != nullptr;
}

bool CXmlDataObject::LoadFromFile(const char* path)
{
    tinyxml2::XMLDocument& document = GetDocument();
    document.Clear();
    SetCurrentElement(nullptr);
    return TakeParsed(path != nullptr && document.LoadFile(path) == tinyxml2::XML_SUCCESS);
}

bool CXmlDataObject::SaveToFile(const char* path) const
{
    if (path == nullptr)
        return false;
    // Written beside and renamed over: a kill or a full disk mid-write keeps the old file.
    System::CReplacingFile file(path);
    if (!file.Open())
        return false;
    (void)GetDocument().SaveFile(file.GetFile(), false);
    return file.Commit();
}

} // namespace Vesk::Serialization
