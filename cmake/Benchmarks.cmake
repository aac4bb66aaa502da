# Speed figures: Google Benchmark over the program's own code (bench/run.sh builds and runs it).

find_package(benchmark REQUIRED)

file(GLOB VORLANS_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)

add_executable(VorlansBenchmarks ${VORLANS_BENCH_SOURCES})
target_include_directories(VorlansBenchmarks PRIVATE $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>)
target_compile_definitions(VorlansBenchmarks PRIVATE $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>)
target_link_libraries(VorlansBenchmarks PRIVATE Vorlans VorlansResources benchmark::benchmark)
