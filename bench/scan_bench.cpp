// Time of the font file scan per file, against a floor: a minimal pread
// reader that only locates and reads each file's naming table. Both go over
// the faces that fontconfig lists (FONTCONFIG_FILE honoured), limited to the
// files the index reads (.ttf .otf .ttc .otc).
//
//   scan_bench files                 print the files, one a line (for fc-scan)
//   scan_bench scan|floor [runs]     median microseconds per file of one method
//   scan_bench both [runs]           both, runs interleaved
//   scan_bench report FAMILY [runs] [--cold]
//                                    the Info report of FAMILY: report alone, and
//                                    scan + report (what showing the tab costs);
//                                    --cold drops the page cache before each (root)
//
// Cold runs: drop the page cache before a single run (bench/scan.sh does).

#include "BenchSupport.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/PreadSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace quillmere;

using quillmere::bench::median;

namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t be32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The floor: open, one read for the header and directory (a second if the
// directory is longer), one read of the naming table by its directory
// length, close. Face 0 of a collection only. Returns the bytes of naming
// tables read, so the work cannot be optimised away.
std::size_t floorRead(const std::string &path, std::vector<unsigned char> &buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t result = 0;
    unsigned char head[4096];
    ssize_t n = ::pread(fd, head, sizeof head, 0);
    std::uint64_t base = 0;
    if (n >= 16 && std::memcmp(head, "ttcf", 4) == 0) {
        base = be32(head + 12);
        n = ::pread(fd, head, sizeof head, off_t(base));
    }
    if (n >= 12) {
        const std::size_t count = (std::size_t(head[4]) << 8) | head[5];
        std::vector<unsigned char> directory(head + 12, head + n);
        if (directory.size() < 16 * count) {
            directory.resize(16 * count);
            directory.resize(std::size_t(std::max<ssize_t>(
                0, ::pread(fd, directory.data() + (n - 12), directory.size() - (n - 12), off_t(base + n)) + (n - 12))));
        }
        for (std::size_t i = 0; i + 16 <= directory.size() && i < 16 * count; i += 16) {
            if (std::memcmp(&directory[i], "name", 4) == 0) {
                const std::uint32_t length = std::min<std::uint32_t>(be32(&directory[i + 12]), 1u << 20);
                buffer.resize(length);
                const ssize_t got = ::pread(fd, buffer.data(), length, off_t(be32(&directory[i + 8])));
                result = got > 0 ? std::size_t(got) : 0;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

struct Files
{
    std::vector<FontFileRef> refs;   // every face fontconfig lists
    std::vector<std::string> paths;  // the distinct indexed files
};

Files listFiles()
{
    FontconfigSource source;
    Files files;
    std::set<std::string> unique;
    for (const FaceInfo &face : source.faces()) {
        if (!isIndexedFontFile(face.path))
            continue;
        files.refs.push_back({face.path, face.faceIndex, {}, face.englishFamily});
        unique.insert(face.path);
    }
    files.paths.assign(unique.begin(), unique.end());
    return files;
}

double timeOnce(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "both";
    const Files files = listFiles();
    if (mode == "files") {
        for (const std::string &path : files.paths)
            std::printf("%s\n", path.c_str());
        return 0;
    }
    if (files.paths.empty()) {
        std::fprintf(stderr, "scan_bench: fontconfig lists no TrueType or OpenType files\n");
        return 1;
    }

    std::size_t sink = 0;
    auto scan = [&] { sink += ScanFontFolder(files.refs, PreadSource::open).size(); };
    auto floor = [&] {
        std::vector<unsigned char> buffer;
        for (const std::string &path : files.paths)
            sink += floorRead(path, buffer);
    };

    if (mode == "report") {
        if (argc < 3) {
            std::fprintf(stderr, "usage: scan_bench report FAMILY [runs] [--cold]\n");
            return 2;
        }
        const std::string family = argv[2];
        const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
        const bool cold = argc > 4 && std::strcmp(argv[4], "--cold") == 0;
        std::vector<double> alone, withScan;
        std::size_t lines = 0, familyFiles = 0;
        for (int i = 0; i < runs; ++i) {
            if (cold && !quillmere::bench::dropPageCache("scan_bench"))
                return 1;
            withScan.push_back(timeOnce([&] {
                const FontFileIndex fresh = ScanFontFolder(files.refs, PreadSource::open);
                sink += InfoReport::forFamily(family, fresh, PreadSource::open).size();
            }));
            const FontFileIndex index = ScanFontFolder(files.refs, PreadSource::open);
            familyFiles = index.FilesOfFamily(family).size();
            if (cold && !quillmere::bench::dropPageCache("scan_bench"))
                return 1;
            alone.push_back(timeOnce([&] { lines = InfoReport::forFamily(family, index, PreadSource::open).size(); }));
        }
        std::printf("report \"%s\"%s: %zu files, %zu lines; report alone %.3f ms, scan + report %.3f ms "
                    "(median of %d; %zu font files scanned)\n",
                    family.c_str(), cold ? " cold" : "", familyFiles, lines, median(alone) / 1000,
                    median(withScan) / 1000, runs, files.paths.size());
        return sink == 0 ? 1 : 0;
    }

    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<double> scanTimes, floorTimes;
    for (int i = 0; i < runs; ++i) {
        if (mode == "scan" || mode == "both")
            scanTimes.push_back(timeOnce(scan));
        if (mode == "floor" || mode == "both")
            floorTimes.push_back(timeOnce(floor));
    }
    const double perFile = double(files.paths.size());
    std::printf("%zu files (%zu faces)", files.paths.size(), files.refs.size());
    if (!scanTimes.empty())
        std::printf("  ScanFontFolder %.2f us/file", median(scanTimes) / perFile);
    if (!floorTimes.empty())
        std::printf("  floor %.2f us/file", median(floorTimes) / perFile);
    if (!scanTimes.empty() && !floorTimes.empty())
        std::printf("  ratio %.2f", median(scanTimes) / median(floorTimes));
    std::printf("  (median of %d)\n", runs);
    return sink == 0 ? 1 : 0;
}
