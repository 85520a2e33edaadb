// What showing the Info tab costs for one family, over the fonts fontconfig
// lists (FONTCONFIG_FILE honoured), and what the catalogue's face list costs.
//
//   bench_info report FAMILY [runs] [--cold]
//       the report as the tab builds it now (the files fontconfig lists
//       under the family's name: facesOfFamily, scan, report) against the
//       scan of every installed file it replaced (faces, scan, report), and a
//       bare floor: open the family's files and read their naming tables;
//       the two reports are compared line for line; and the check for
//       changed fonts the tab makes first. --cold drops the page cache
//       before each timed run (root).
//   bench_info check
//       the report of every installed family (each name the lists show),
//       over its files and over one scan of every file: any that differ.
//   bench_info faces [runs]
//       faces() from the font sets against the FcFontList listing it
//       replaced, and whether both give the same faces.
//
// Each figure is the median of the runs, the methods interleaved.

#include "BenchSupport.h"
#include "fontinfo/FontFileIndex.h"
#include "fontinfo/InfoReport.h"
#include "platform/fontconfig/FontconfigSource.h"
#include "platform/files/PreadSource.h"

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace quillmere;

using quillmere::bench::median;

namespace {

using Clock = std::chrono::steady_clock;

double msOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

InfoLines reportOver(const std::string &family, const std::vector<FaceInfo> &faces)
{
    std::vector<FontFileRef> refs;
    refs.reserve(faces.size());
    for (const FaceInfo &face : faces)
        refs.push_back({face.path, face.faceIndex, std::nullopt, face.englishFamily});
    return InfoReport::forFamily(family, ScanFontFolder(refs, PreadSource::open), PreadSource::open);
}

// The floor: each of the family's files opened and its naming table read
// (directory, then the table), nothing decoded.
std::size_t floorRead(const std::vector<std::string> &paths)
{
    std::size_t bytes = 0;
    std::vector<unsigned char> buffer(1 << 16);
    for (const std::string &path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        unsigned char head[4096];
        const ssize_t n = ::pread(fd, head, sizeof head, 0);
        const int tables = n >= 12 ? (head[4] << 8 | head[5]) : 0;
        for (int t = 0; t < tables && 12 + 16 * (t + 1) <= n; ++t) {
            const unsigned char *record = head + 12 + 16 * t;
            if (std::memcmp(record, "name", 4) == 0) {
                const std::uint32_t at = std::uint32_t(record[8]) << 24 | record[9] << 16 | record[10] << 8 | record[11];
                const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), off_t(at));
                bytes += got > 0 ? std::size_t(got) : 0;
            }
        }
        ::close(fd);
    }
    return bytes;
}

// The listing faces() gave before it read the font sets.
std::vector<FaceInfo> fcFontListFaces(FcConfig *config)
{
    std::vector<FaceInfo> result;
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(config, all, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *pattern = set->fonts[i];
        FaceInfo face;
        FcChar8 *value = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &value) == FcResultMatch)
            face.path = reinterpret_cast<const char *>(value);
        FcPatternGetInteger(pattern, FC_INDEX, 0, &face.faceIndex);
        for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n) {
            FcChar8 *lang = nullptr;
            const bool english = FcPatternGetString(pattern, FC_FAMILYLANG, n, &lang) == FcResultMatch
                              && (std::strcmp(reinterpret_cast<const char *>(lang), "en") == 0
                                  || std::strncmp(reinterpret_cast<const char *>(lang), "en-", 3) == 0);
            if (n == 0 || english)
                face.englishFamily = reinterpret_cast<const char *>(value);
        }
        if (!face.englishFamily.empty())
            result.push_back(std::move(face));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    std::sort(result.begin(), result.end(), [](const FaceInfo &a, const FaceInfo &b) {
        return std::tie(a.path, a.faceIndex, a.englishFamily) < std::tie(b.path, b.faceIndex, b.englishFamily);
    });
    return result;
}

int reportMode(const FontconfigSource &source, const std::string &family, int runs, bool cold)
{
    const std::vector<FaceInfo> every = source.faces();
    const std::vector<FaceInfo> candidates = source.facesOfFamily(family);
    const InfoLines full = reportOver(family, every);
    const InfoLines fast = reportOver(family, candidates);
    std::set<std::string> familyFiles;
    for (const FaceInfo &face : candidates)
        familyFiles.insert(face.path);
    const std::vector<std::string> floorPaths(familyFiles.begin(), familyFiles.end());
    std::set<std::string> allFiles;
    for (const FaceInfo &face : every)
        allFiles.insert(face.path);

    std::size_t sink = 0;
    std::vector<double> before, now, floor, listing, check;
    for (int i = 0; i < runs; ++i) {
        if (cold && !quillmere::bench::dropPageCache("bench_info"))
            return 1;
        now.push_back(msOf([&] { sink += reportOver(family, source.facesOfFamily(family)).size(); }));
        if (cold && !quillmere::bench::dropPageCache("bench_info"))
            return 1;
        before.push_back(msOf([&] { sink += reportOver(family, source.faces()).size(); }));
        if (cold && !quillmere::bench::dropPageCache("bench_info"))
            return 1;
        floor.push_back(msOf([&] { sink += floorRead(floorPaths); }));
        if (cold && !quillmere::bench::dropPageCache("bench_info"))
            return 1;
        listing.push_back(msOf([&] { sink += source.facesOfFamily(family).size(); }));
        if (cold && !quillmere::bench::dropPageCache("bench_info"))
            return 1;
        check.push_back(msOf([&] { sink += source.isStale() ? 0 : 1; }));
    }
    std::printf("\"%s\"%s: %zu files of %zu, %zu report lines, reports %s\n", family.c_str(), cold ? " cold" : "",
                familyFiles.size(), allFiles.size(), fast.size(), fast == full ? "identical" : "DIFFER");
    std::printf("  family's files (now)   %8.2f ms   %6.1f x floor\n", median(now), median(now) / median(floor));
    std::printf("    of which the listing %8.2f ms\n", median(listing));
    std::printf("  every file (before)    %8.2f ms   %6.1f x floor   %6.1f x now\n", median(before),
                median(before) / median(floor), median(before) / median(now));
    std::printf("  the tab's check for changed fonts first %.3f ms (both ways)\n", median(check));
    std::printf("  floor: read the family's naming tables %.3f ms   (median of %d)\n", median(floor), runs);
    return sink == 0 || fast != full ? 1 : 0;
}

int checkMode(const FontconfigSource &source)
{
    const std::vector<FaceInfo> every = source.faces();
    std::vector<FontFileRef> refs;
    std::set<std::string> families;
    for (const FaceInfo &face : every) {
        refs.push_back({face.path, face.faceIndex, std::nullopt, face.englishFamily});
        families.insert(face.englishFamily);
    }
    const FontFileIndex index = ScanFontFolder(refs, PreadSource::open);
    std::size_t differ = 0;
    for (const std::string &family : families) {
        if (reportOver(family, source.facesOfFamily(family)) != InfoReport::forFamily(family, index, PreadSource::open)) {
            std::printf("  differs: \"%s\"\n", family.c_str());
            ++differ;
        }
    }
    std::printf("%zu families, %zu faces: %zu reports differ from the scan of every file\n", families.size(),
                every.size(), differ);
    return differ == 0 ? 0 : 1;
}

int facesMode(const FontconfigSource &source, int runs)
{
    // A configuration of the same fonts for FcFontList, loaded once.
    FcConfig *config = FcInitLoadConfigAndFonts();
    std::size_t sink = 0;
    std::vector<double> sets, list;
    for (int i = 0; i < runs; ++i) {
        sets.push_back(msOf([&] { sink += source.faces().size(); }));
        list.push_back(msOf([&] { sink += fcFontListFaces(config).size(); }));
    }
    const std::vector<FaceInfo> a = source.faces();
    const std::vector<FaceInfo> b = fcFontListFaces(config);
    FcConfigDestroy(config);
    const bool same = a.size() == b.size()
                   && std::equal(a.begin(), a.end(), b.begin(), [](const FaceInfo &x, const FaceInfo &y) {
                          return x.path == y.path && x.faceIndex == y.faceIndex && x.englishFamily == y.englishFamily;
                      });
    std::printf("%zu faces: faces() from the font sets %.2f ms, the FcFontList listing %.2f ms (%.1f x); %s "
                "(median of %d)\n",
                a.size(), median(sets), median(list), median(list) / median(sets), same ? "same faces" : "FACES DIFFER",
                runs);
    return sink == 0 || !same ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    FontconfigSource source;
    if (!source.isValid()) {
        std::fprintf(stderr, "bench_info: no fontconfig configuration\n");
        return 1;
    }
    if (mode == "report" && argc >= 3) {
        const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
        const bool cold = argc > 4 && std::strcmp(argv[4], "--cold") == 0;
        return reportMode(source, argv[2], runs, cold);
    }
    if (mode == "check")
        return checkMode(source);
    if (mode == "faces")
        return facesMode(source, argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
    std::fprintf(stderr, "usage: bench_info report FAMILY [runs] [--cold] | bench_info check | bench_info faces [runs]\n");
    return 2;
}
