#pragma once
// What the program's main thread needs later in its start, loaded on a thread of its own while the
// main thread opens the back end and builds the core (which load no library and make no font):
// the system font (and with it the font configuration), then the skin's XML reader module. The
// main thread then finds both in place; a failure is met, and reported, where it always was.
//
// Main thread: made and destroyed there; the destructor waits for the loading to end.
#include <thread>

namespace VeskExt::StandAlonePlugin {

class CStartPreloads {
public:
    CStartPreloads();
    ~CStartPreloads();
    CStartPreloads(const CStartPreloads&) = delete;
    CStartPreloads& operator=(const CStartPreloads&) = delete;

private:
    static void Load();

    std::thread m_thread;
};

} // namespace VeskExt::StandAlonePlugin
