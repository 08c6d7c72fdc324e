# Embedded resources, found by name through Qt's resource system:
# - form files: every <dir>/*.dfm as :/kem/forms/<NAME>.dfm, where the form loader of
#   platform/classes/FormResources.h finds it;
# - glyph images: every <dir>/*.svg as :/kem/glyphs/<NAME>.svg, for
#   platform/graphics/GlyphResources.h.
# NAME is the file's base name in upper case.
function(kem_embedded_resources target dir extension prefix)
  file(GLOB files CONFIGURE_DEPENDS "${dir}/*.${extension}")
  if(NOT files)
    return()
  endif()
  set(body "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
  foreach(file ${files})
    get_filename_component(base ${file} NAME_WE)
    string(TOUPPER ${base} base)
    string(APPEND body "    <file alias=\"${base}.${extension}\">${file}</file>\n")
  endforeach()
  string(APPEND body "  </qresource>\n</RCC>\n")
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${target}_${extension}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${body}" @ONLY)
  qt6_add_resources(generated ${qrc})
  # rcc's output is not ours to fix: its warnings never fail the build.
  set_source_files_properties(${generated} PROPERTIES COMPILE_OPTIONS -Wno-error)
  target_sources(${target} PRIVATE ${generated})
endfunction()

function(kem_form_resources target dir)
  kem_embedded_resources(${target} ${dir} dfm /kem/forms)
endfunction()

function(kem_glyph_resources target dir)
  kem_embedded_resources(${target} ${dir} svg /kem/glyphs)
endfunction()
