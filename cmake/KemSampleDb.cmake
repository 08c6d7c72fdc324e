# The sample database: built from its SQL text into an SQLite file for the examples
# and the tests. The file is written under a temporary name and renamed, so a failed
# build leaves no partial database.
find_program(KEM_SQLITE3 sqlite3 REQUIRED)
set(KEM_SAMPLE_SQL ${PROJECT_SOURCE_DIR}/resources/sample/sampledb.sql)
set(KEM_SAMPLE_DB ${PROJECT_BINARY_DIR}/resources/sample/sample.db)
add_custom_command(OUTPUT ${KEM_SAMPLE_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/resources/sample
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KEM_SAMPLE_DB}.tmp
  COMMAND ${KEM_SQLITE3} -bail ${KEM_SAMPLE_DB}.tmp ".read ${KEM_SAMPLE_SQL}"
  COMMAND ${CMAKE_COMMAND} -E rename ${KEM_SAMPLE_DB}.tmp ${KEM_SAMPLE_DB}
  DEPENDS ${KEM_SAMPLE_SQL}
  COMMENT "Building the sample database"
  VERBATIM)
add_custom_target(kem_sampledb ALL DEPENDS ${KEM_SAMPLE_DB})
