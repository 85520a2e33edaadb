#include "fontinfo/SourceWindow.h"

#include <algorithm>

namespace quillmere {

namespace {
// No single request needs more: a full directory (65,535 records) is 1 MiB.
constexpr std::uint64_t kMaxRead = 1u << 20;
} // namespace

SourceWindow::SourceWindow(RandomAccessSource &source, std::size_t blockSize)
    : m_source(source)
    , m_memory(source.contiguous())
    , m_size(source.size())
    , m_blockSize(blockSize)
{
}

bool SourceWindow::covers(std::uint64_t offset, std::uint64_t end) const
{
    return offset >= m_start && end <= m_start + m_filled;
}

void SourceWindow::fill(std::uint64_t offset, std::uint64_t length)
{
    const std::uint64_t want = std::min({std::max<std::uint64_t>(length, m_blockSize), kMaxRead, m_size - offset});
    m_buffer.resize(static_cast<std::size_t>(want));
    m_start = offset;
    m_filled = m_source.readAt(offset, m_buffer);
}

std::span<const std::byte> SourceWindow::get(std::uint64_t offset, std::uint64_t length)
{
    if (offset >= m_size)
        return {};
    // 64-bit sums throughout: offset + length cannot wrap for any offset
    // below the source's size, and length is clipped to what remains.
    length = std::min(length, m_size - offset);
    if (!m_memory.empty())
        return m_memory.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    if (!covers(offset, offset + length))
        fill(offset, length);
    const std::uint64_t begin = offset - m_start;
    if (begin >= m_filled)
        return {};
    const std::uint64_t available = std::min<std::uint64_t>(length, m_filled - begin);
    return std::span<const std::byte>(m_buffer).subspan(static_cast<std::size_t>(begin),
                                                        static_cast<std::size_t>(available));
}

void SourceWindow::prefetch(std::uint64_t offset, std::uint64_t length)
{
    if (!m_memory.empty() || offset >= m_size)
        return;
    length = std::min({length, m_size - offset, kMaxRead});
    if (!covers(offset, offset + length))
        fill(offset, length);
}

} // namespace quillmere
