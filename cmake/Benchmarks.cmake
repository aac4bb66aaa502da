# Speed figures: Google Benchmark over the program's own code (bench/run.sh builds and runs it).

find_package(benchmark REQUIRED)

file(GLOB VORLANS_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)

add_executable(VorlansBenchmarks ${VORLANS_BENCH_SOURCES})
vorlans_use_shared_code(VorlansBenchmarks)
target_link_libraries(VorlansBenchmarks PRIVATE benchmark::benchmark)
