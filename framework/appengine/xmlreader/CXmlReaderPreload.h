#pragma once
// The XML reader module loaded (and its library set up) on a thread of its own, while the thread
// that made this object goes on with work that loads no library; the first parse then finds the
// module in place. A module that cannot be loaded is reported by that parse, as without this.
//
// Main thread: made and destroyed there; the destructor waits for the loading to end.
#include <thread>

namespace Vesk::AppEngine {

class CXmlReaderPreload {
public:
    CXmlReaderPreload();
    ~CXmlReaderPreload();
    CXmlReaderPreload(const CXmlReaderPreload&) = delete;
    CXmlReaderPreload& operator=(const CXmlReaderPreload&) = delete;

private:
    static void Load();

    std::thread m_thread;
};

} // namespace Vesk::AppEngine
