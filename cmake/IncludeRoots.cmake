# Include roots: each library gets a folder in the build tree that holds, as symlinks, only the
# source folders it may include, so an engine file that includes "game/..." does not compile.
# The roots are made again at every configure; a folder or header added later shows up after
# the next configure (adding a source file reconfigures by itself).

# pantheon_include_root(NAME PATH...) makes ${CMAKE_BINARY_DIR}/include/NAME holding each source
# PATH (relative to the repository) under the same relative path, and sets
# PANTHEON_INCLUDE_ROOT_NAME to the folder.
function(pantheon_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  # Removes the links only, never what they point to.
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARGN)
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  set(PANTHEON_INCLUDE_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()

# The entries of the source folder DIR (relative to the repository) except those in EXCLUDE,
# as relative paths, in OUT.
function(pantheon_entries_except out dir)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(REMOVE_ITEM entries ${ARGN})
  set(${out} ${entries} PARENT_SCOPE)
endfunction()
