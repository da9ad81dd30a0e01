# Precompiled headers: the standard and third-party headers that most of our files include are
# parsed once per target instead of once per file (the JSON, command-line and test libraries are
# header-heavy templates). Only headers that change with the compiler or a package go in, never
# ours: editing one of our headers rebuilds no more files than before.
#
# A file still has to include what it uses; the fuzz build (scripts/fuzz) is configured without
# precompiled headers and so compiles every library file on its own includes.
option(PANTHEON_PCH "Precompile the heavy standard and third-party headers" ON)

set(PANTHEON_PCH_COMMON
    <algorithm>
    <array>
    <chrono>
    <cmath>
    <coroutine>
    <cstdint>
    <filesystem>
    <functional>
    <map>
    <memory>
    <optional>
    <sstream>
    <string>
    <string_view>
    <unordered_map>
    <utility>
    <vector>
    <nlohmann/json.hpp>)

# pantheon_precompile(TARGET [HEADER...]) precompiles the common set plus HEADERs for TARGET.
function(pantheon_precompile target)
  if(PANTHEON_PCH)
    target_precompile_headers(${target} PRIVATE ${PANTHEON_PCH_COMMON} ${ARGN})
  endif()
endfunction()

# ccache hashes a precompiled header like any other input but refuses it unless told that its
# macros and its fresh timestamp are expected; without this every file would miss the cache.
if(PANTHEON_PCH)
  foreach(lang C CXX)
    set(launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}")
    if(launcher MATCHES "ccache" AND NOT launcher MATCHES "CCACHE_SLOPPINESS")
      set(CMAKE_${lang}_COMPILER_LAUNCHER
          ${CMAKE_COMMAND} -E env
          CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${launcher})
    endif()
  endforeach()
endif()
