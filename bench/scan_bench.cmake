# The font file scan against a pread floor, and the Info report's build time
# (see scan.sh). Included from bench/CMakeLists.txt.
add_executable(scan_bench ${CMAKE_CURRENT_LIST_DIR}/scan_bench.cpp)
target_link_libraries(scan_bench PRIVATE quillmere_fontinfo quillmere_platform)
