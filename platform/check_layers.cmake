# The floors of the platform's service folders, checked: a folder of src/ or
# include/platform/ includes only itself and folders on lower floors, so that
# each service can be read, and tested, with only what lies below it.
#   cmake -DPLATFORM=<platform folder> -P check_layers.cmake
# Fails naming every include that climbs, and every folder without a floor.

set(floors
  "base"              # failure switches, the last error, the calling identity, handles
  "time text"         # the clock and local time; code pages
  "files"             # system root, drive paths, files, folders, output files, large blocks
  "registry process"  # hives and values; processes, their arguments, liveness and tokens
  "objects modules"   # named mutexes and events; modules, their exports and string tables
  "machine"           # machine facts, the installed language, drive types (registry settings)
  "spooler ui"        # printers, jobs, ports, the driver folder; windows, dialogs, drawing
  "com"               # COM and the printer-driver plug-in interfaces (which name ui types)
)

set(floor 0)
foreach(names ${floors})
  separate_arguments(names)
  foreach(name ${names})
    set(floor_of_${name} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

set(faults)
file(GLOB folders LIST_DIRECTORIES true ${PLATFORM}/src/* ${PLATFORM}/include/platform/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${folder})
    list(APPEND faults "${folder}: a file outside the service folders")
    continue()
  endif()
  get_filename_component(name ${folder} NAME)
  if(NOT DEFINED floor_of_${name})
    list(APPEND faults "${folder}: a folder without a floor (add it to check_layers.cmake)")
    continue()
  endif()
  file(GLOB_RECURSE sources ${folder}/*.h ${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
      if(included MATCHES "^platform/([^/]+)/")
        set(target ${CMAKE_MATCH_1})
      elseif(included MATCHES "^\\.\\./([^/]+)/")
        set(target ${CMAKE_MATCH_1})
      elseif(included MATCHES "/" OR NOT line MATCHES "\"")
        continue()  # a system or library header
      else()
        set(target ${name})
      endif()
      if(target STREQUAL name)
        continue()
      endif()
      file(RELATIVE_PATH shown ${PLATFORM} ${source})
      if(NOT DEFINED floor_of_${target})
        list(APPEND faults "${shown} includes \"${included}\": ${target}/ is not a service folder")
      elseif(NOT floor_of_${target} LESS floor_of_${name})
        list(APPEND faults "${shown} includes \"${included}\": ${name}/ (floor ${floor_of_${name}}) may include only lower floors, ${target}/ is on floor ${floor_of_${target}}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH folders count)
message(STATUS "${count} folders, every include on its own or a lower floor")
