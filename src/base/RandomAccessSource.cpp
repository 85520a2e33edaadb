/*
 * Serves reads from memory with a bounded copy that shortens near the end of the data and returns
 * zero from there on.
 */
#include "base/RandomAccessSource.h"

#include <algorithm>
#include <cstring>

namespace quillmere {

std::size_t MemorySource::readAt(std::uint64_t offset, std::span<std::byte> out)
{
    if (offset >= m_data.size())
        return 0;
    const std::size_t count = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), m_data.size() - offset));
    if (count > 0)
        std::memcpy(out.data(), m_data.data() + offset, count);
    return count;
}

} // namespace quillmere
