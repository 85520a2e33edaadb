#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace quillmere {

// Why a file could not be read, naming the file.
struct FileError
{
    std::string path;
    std::string reason; // the system's reason, e.g. "No such file or directory"

    [[nodiscard]] std::string message() const { return path + ": " + reason; }
};

// Bytes that can be read at any offset: a font file through pread, a byte
// array in tests, the fuzzer's buffer. Readers ask only for what they need,
// so a scan never loads a whole file.
class RandomAccessSource
{
public:
    virtual ~RandomAccessSource() = default;

    [[nodiscard]] virtual std::uint64_t size() const = 0;

    // Reads up to out.size() bytes at offset and returns how many were read:
    // fewer at the end of the data or after an error (see error()).
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::byte> out) = 0;

    // The whole data when it already lies in memory (then readers use it
    // in place instead of copying); empty otherwise.
    [[nodiscard]] virtual std::span<const std::byte> contiguous() const { return {}; }

    // The system's reason for the first failed read; empty while all is well.
    [[nodiscard]] virtual std::string error() const { return {}; }
};

// A source over bytes that the caller keeps alive.
class MemorySource final : public RandomAccessSource
{
public:
    explicit MemorySource(std::span<const std::byte> data) : m_data(data) {}

    [[nodiscard]] std::uint64_t size() const override { return m_data.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::byte> out) override;
    [[nodiscard]] std::span<const std::byte> contiguous() const override { return m_data; }

private:
    std::span<const std::byte> m_data;
};

// An opened source, or why it could not be opened.
struct OpenResult
{
    std::unique_ptr<RandomAccessSource> source; // null on failure
    FileError error;                            // set when source is null
    // The source holds a web font's tables unpacked, not the file's own
    // bytes: its size is not the file's.
    bool unpacked = false;
};

// Opens a file by path; the platform gives one over pread, tests over memory.
using SourceOpener = std::function<OpenResult(const std::string &path)>;

} // namespace quillmere
