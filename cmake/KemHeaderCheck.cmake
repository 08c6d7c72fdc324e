# Every public header of the platform, output, report and designer layers compiles on
# its own with the QtCore include paths only: Qt GUI types are forward-declared there,
# and whatever needs Qt GUI lives in the internal headers (*_p.h) and the sources. One
# generated source per header; the test builds them.
set(kem_public_headers "")
foreach(layer platform output report designer)
  file(GLOB_RECURSE layer_headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  list(APPEND kem_public_headers ${layer_headers})
endforeach()
list(FILTER kem_public_headers EXCLUDE REGEX "_p\\.h$")
set(kem_header_sources "")
foreach(header ${kem_public_headers})
  string(MAKE_C_IDENTIFIER ${header} stem)
  set(source ${CMAKE_BINARY_DIR}/header-check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  list(APPEND kem_header_sources ${source})
endforeach()
add_library(kem_header_check OBJECT EXCLUDE_FROM_ALL ${kem_header_sources})
# Each header alone, and only parsed: code generation and the sanitizers add nothing to
# what the check proves.
set_target_properties(kem_header_check PROPERTIES UNITY_BUILD OFF
  COMPILE_OPTIONS "-Wall;-Wextra;-fsyntax-only")
target_include_directories(kem_header_check PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(kem_header_check PRIVATE
  $<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(kem_header_check PRIVATE
  $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>)
add_test(NAME HeadersCompileWithQtCoreOnly
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target kem_header_check)
# The longest test: started first, beside the others.
set_tests_properties(HeadersCompileWithQtCoreOnly PROPERTIES COST 1000)
