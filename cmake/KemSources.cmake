# Source lists are globbed so that a new unit needs no build-file edit.
function(kem_glob_sources out_var dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/KemFormResources.cmake)

# An object library of one subsystem folder, with the form resources of
# resources/forms/<folder> and the glyphs of resources/glyphs/<folder>; empty folders
# yield no target.
function(kem_subsystem name dir)
  kem_glob_sources(sources ${dir})
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PUBLIC kemplatform)
    kem_precompile(${name} CORE)
    get_filename_component(folder ${dir} NAME)
    kem_form_resources(${name} ${PROJECT_SOURCE_DIR}/resources/forms/${folder})
    kem_glyph_resources(${name} ${PROJECT_SOURCE_DIR}/resources/glyphs/${folder})
    set(KEM_OBJECTS_${name} $<TARGET_OBJECTS:${name}> PARENT_SCOPE)
  endif()
endfunction()
