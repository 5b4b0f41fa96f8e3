# The game in a web page: engine, content, kits, game and the page's state and input code built with
# em++ into one WebAssembly module, with the content packed into the module's data file. Bullet and
# SQLite are compiled from their sources (setup.sh fetches them into third_party/); glm and
# nlohmann-json are the system's headers. The module goes to ${CMAKE_BINARY_DIR}/module, where
# `ridgeline export-web DIR` takes it from to write the static site.
enable_language(C)

set(RIDGELINE_THIRD_PARTY ${CMAKE_CURRENT_SOURCE_DIR}/third_party CACHE PATH
    "Where setup.sh put Bullet's and SQLite's sources")
set(rl_bullet_src ${RIDGELINE_THIRD_PARTY}/bullet3-3.24/src)
set(rl_sqlite_src ${RIDGELINE_THIRD_PARTY}/sqlite3)
foreach(needed ${rl_bullet_src}/btBulletDynamicsAll.cpp ${rl_sqlite_src}/sqlite3.c)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: ./setup.sh fetches Bullet's and SQLite's sources")
  endif()
endforeach()

# The header-only libraries from the system, without the rest of /usr/include (the system's C
# library must not stand in for emscripten's).
set(rl_sys_include ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${rl_sys_include})
foreach(dir nlohmann glm)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: ./setup.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${rl_sys_include}/${dir} SYMBOLIC)
endforeach()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The coroutines come from std::experimental in this toolchain (src/wasm/include/coroutine).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# typeid(*p) looks through a component pointer on purpose: its dynamic class is the point.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-potentially-evaluated-expression>)
# The game reports through exceptions (a script's error, a broken save, content faults); the
# browser's own exception handling keeps them cheap where none is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Link-time optimisation over the game, Bullet and SQLite together: a riding frame in chromium went
# from 1.50x native to 1.32x (tests/browser/wasm_speed.sh, medians of 7), for 7% more gzipped module
# and about the same build time. Measured and left out: -O3 and -msimd128 (with or without LTO, no
# faster than this, larger); emmalloc (no faster than dlmalloc). Assertions are already off at -O2.
add_compile_options(-flto)
add_link_options(-flto)

# SQLite without threads or extensions: the page runs one thread and loads nothing.
add_library(rl_sqlite STATIC ${rl_sqlite_src}/sqlite3.c)
target_include_directories(rl_sqlite SYSTEM PUBLIC ${rl_sqlite_src})
target_compile_definitions(rl_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(rl_sqlite PRIVATE -w)

# Bullet's collision, dynamics and maths, each from its one-file build.
add_library(rl_bullet STATIC ${rl_bullet_src}/btLinearMathAll.cpp ${rl_bullet_src}/btBulletCollisionAll.cpp
                             ${rl_bullet_src}/btBulletDynamicsAll.cpp)
target_include_directories(rl_bullet SYSTEM PUBLIC ${rl_bullet_src})
target_compile_options(rl_bullet PRIVATE -w)

add_library(rl_engine_usage INTERFACE)
target_include_directories(rl_engine_usage SYSTEM INTERFACE ${rl_sys_include}
                           ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/include)
target_link_libraries(rl_engine_usage INTERFACE rl_sqlite)
target_compile_definitions(rl_engine_usage INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# What the emscripten libc++ lacks of C++20 (see the header).
target_compile_options(rl_engine_usage INTERFACE -include ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/compat.h)

function(ridgeline_wasm_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "${ARGN}")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC rl_engine_usage)
endfunction()

ridgeline_wasm_library(rl_engine engine "^$")
# The physics runs on Bullet, as natively (there through pkg-config).
target_link_libraries(rl_engine PUBLIC rl_bullet)
ridgeline_wasm_library(rl_content content "^$")
target_compile_definitions(rl_content PRIVATE RIDGELINE_SOURCE_CONTENT="/content")
ridgeline_wasm_library(rl_kits kits "^$")
ridgeline_wasm_library(rl_game game "^$")
# The command's server, terminal prompt and command line stay native; the page's module drives the
# same session, scenario commands, snapshot and input code through src/wasm.
ridgeline_wasm_library(rl_app app "/(serve|http_guard|http_workers|line_editor|play|cli|help|monkey|balance.*|export_web)\\.cpp$")
target_compile_definitions(rl_app PUBLIC RIDGELINE_SOURCE_CONTENT="/content"
                           RIDGELINE_VERSION="${PROJECT_VERSION}")

# Every component class registers itself from a static initializer, so the game's libraries are
# linked whole, as natively; CMake knows no whole-archive form for emscripten's linker.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

set(rl_exports _rl_start _rl_frames _rl_message _rl_state _rl_input _rl_commit _rl_stop _rl_frame_seconds _malloc _free)
list(JOIN rl_exports "," rl_exports_list)
add_executable(ridgeline_wasm ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/page_game.cpp)
set_target_properties(ridgeline_wasm PROPERTIES OUTPUT_NAME ridgeline SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/module)
target_link_libraries(ridgeline_wasm PRIVATE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,rl_app,rl_game,rl_kits,rl_content,rl_engine>" rl_bullet rl_sqlite)
target_link_options(ridgeline_wasm PRIVATE
  "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=RidgelineModule" "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s EXPORTED_FUNCTIONS=${rl_exports_list}"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS"
  "SHELL:-s FORCE_FILESYSTEM=1" "SHELL:-s FILESYSTEM=1"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/library.js")
set_property(TARGET ridgeline_wasm APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/wasm/library.js)
# The content is packed at link time, so a changed content file links the module again (else the
# data file keeps the old content and the page no longer matches the native game).
file(GLOB_RECURSE rl_content_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/content/*)
set_property(TARGET ridgeline_wasm APPEND PROPERTY LINK_DEPENDS ${rl_content_files})
