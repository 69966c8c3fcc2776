# Compile options shared by every target of the project, applied per target
# (p2_target_options) rather than directory-wide.
function(p2_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(P2_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(P2_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${P2_SANITIZE} -fno-omit-frame-pointer
      -fno-sanitize-recover=all -g)
    target_link_options(${target} PRIVATE -fsanitize=${P2_SANITIZE})
  endif()
endfunction()

# One static library per folder, made of every source in it.
function(p2_folder_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  p2_target_options(${name})
endfunction()
