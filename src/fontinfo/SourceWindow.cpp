/*
 * Answers byte-range requests from one buffered window over a source, or straight from the
 * source's own memory when it offers any. Both get and prefetch clip a request to the source's
 * size before covers or fill sees it, and fill relies on that. A refill replaces the whole window,
 * which is why a span handed out earlier stops being valid.
 */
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

void SourceWindow::fill(std::uint64_t offset, std::uint64_t length, std::uint64_t atLeast)
{
    // offset must lie below m_size, or the subtraction wraps. With 4096-byte blocks, 12 bytes
    // wanted at offset 100 of a 1000-byte source read min(4096, 1 MiB, 900) = 900 bytes.
    const auto want = static_cast<std::size_t>(std::min({std::max(length, atLeast), kMaxRead, m_size - offset}));
    if (want > m_capacity) {
        m_buffer = std::make_unique_for_overwrite<std::byte[]>(want);
        m_capacity = want;
    }
    m_start = offset;
    m_filled = m_source.readAt(offset, std::span<std::byte>(m_buffer.get(), want));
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
        fill(offset, length, m_blockSize);
    const std::uint64_t begin = offset - m_start;
    // A refill puts offset at begin 0, so this then means that the source delivered nothing.
    if (begin >= m_filled)
        return {};
    const std::uint64_t available = std::min<std::uint64_t>(length, m_filled - begin);
    return {m_buffer.get() + begin, static_cast<std::size_t>(available)};
}

void SourceWindow::prefetch(std::uint64_t offset, std::uint64_t length)
{
    if (!m_memory.empty() || offset >= m_size)
        return;
    length = std::min({length, m_size - offset, kMaxRead});
    if (!covers(offset, offset + length))
        fill(offset, length, 0);
}

} // namespace quillmere
