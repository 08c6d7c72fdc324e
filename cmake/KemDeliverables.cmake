# The run-time deliverable (output and report engines) and the design-time plug-in
# (all three subsystems compiled into itself).
set(run_objects ${KEM_OBJECTS_kem_output} ${KEM_OBJECTS_kem_report})
add_library(kemrp13run SHARED ${run_objects} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(kemrp13run PUBLIC kemplatform)

add_library(kemrp13 MODULE ${run_objects} ${KEM_OBJECTS_kem_designer}
  ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
set_target_properties(kemrp13 PROPERTIES PREFIX "")
target_link_libraries(kemrp13 PRIVATE kemplatform)
