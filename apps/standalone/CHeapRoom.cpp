/*
 * Takes a run of equal heap blocks, then frees them in the order they were taken, writing their
 * pages first if asked. One index, m_givenBack, splits the list into blocks already freed and
 * blocks still owned, and both GiveBack and Release move it on. There is no lock, so callers take
 * turns.
 */
#include "apps/standalone/CHeapRoom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace VeskExt::StandAlonePlugin {

namespace {

// Writes a byte of every page of the block, so that the system puts each page in place.
void FaultIn(void* block, std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Volatile keeps the compiler from dropping writes to memory that is freed right after.
    auto* bytes = static_cast<volatile char*>(block);
    for (std::size_t at = 0; at < size; at += page)
        bytes[at] = 0;
    // A block need not start on a page boundary: 120 KiB starting 16 bytes into a 4 KiB page
    // touches 31 pages, and the loop reaches 30.
    bytes[size - 1] = 0;
}

} // namespace

CHeapRoom::CHeapRoom(std::size_t room)
{
    // Reserved first, so that the list's own storage does not move between the blocks: 48 MiB
    // gives 409 + 1 entries for 410 blocks.
    m_blocks.reserve(room / kBlock + 1);
    for (std::size_t taken = 0; taken < room; taken += kBlock) {
        void* block = std::malloc(kBlock);
        if (block == nullptr)
            break;
        m_blocks.push_back(block);
    }
}

CHeapRoom::~CHeapRoom()
{
    Release();
}

void CHeapRoom::GiveBack(bool faultIn)
{
    if (m_givenBack > 0 || m_blocks.size() < 2)
        return;
    for (; m_givenBack + 1 < m_blocks.size(); ++m_givenBack) {
        if (faultIn)
            FaultIn(m_blocks[m_givenBack], kBlock);
        std::free(m_blocks[m_givenBack]);
    }
    // The fence stays the room's, its pages in place too.
    if (faultIn)
        FaultIn(m_blocks.back(), kBlock);
}

const char* CHeapRoom::GetBegin() const
{
    return m_blocks.empty() ? nullptr : static_cast<const char*>(*std::min_element(m_blocks.begin(), m_blocks.end()));
}

const char* CHeapRoom::GetEnd() const
{
    return m_blocks.empty() ? nullptr : static_cast<const char*>(*std::max_element(m_blocks.begin(), m_blocks.end())) + kBlock;
}

void CHeapRoom::Release()
{
    // Starts after the blocks GiveBack freed, so none is freed twice.
    for (; m_givenBack < m_blocks.size(); ++m_givenBack)
        std::free(m_blocks[m_givenBack]);
    m_blocks.clear();
    m_givenBack = 0;
}

} // namespace VeskExt::StandAlonePlugin
