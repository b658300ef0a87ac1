# Turns the basic values L and H of the viscosity index (data/astm-d2270-basic-values.csv)
# into a C++ source. Run at build time as
#   cmake -DTABLE=in.csv -DOUTPUT=out.cpp -P generate_astm_d2270_table.cmake
# Every row is checked here, so that a damaged table stops the build instead of giving
# wrong viscosity indices at run time: the source named in a comment, the column header,
# three plain decimals a row, Y rising strictly from 2 to 70 mm2/s, and L above H above 0.

cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED TABLE OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DTABLE=in.csv -DOUTPUT=out.cpp -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(kHeader "y_100c,l_40c,h_40c")
set(kDecimal "^[0-9]+(\\.[0-9]+)?$")

# The reason on a line of its own (FATAL_ERROR would wrap it), then the failure.
function(table_error line_number text)
  message(NOTICE "${TABLE}:${line_number}: ${text}")
  message(FATAL_ERROR "malformed table of basic values: ${TABLE}")
endfunction()

file(STRINGS "${TABLE}" lines)
set(line_number 0)
set(source_named FALSE)
set(header_seen FALSE)
set(rows "")
set(row_count 0)
set(first_y "")
set(previous_y "")
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  string(REGEX REPLACE "\r$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^#")
    if(line MATCHES "ASTM D2270 Table 1")
      set(source_named TRUE)
    endif()
    continue()
  endif()
  if(NOT header_seen)
    if(NOT line STREQUAL kHeader)
      table_error(${line_number} "expected the header \"${kHeader}\", found \"${line}\"")
    endif()
    set(header_seen TRUE)
    continue()
  endif()
  string(REPLACE "," ";" fields "${line}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 3)
    table_error(${line_number} "expected 3 fields, found ${field_count}: \"${line}\"")
  endif()
  foreach(field IN LISTS fields)
    if(NOT field MATCHES "${kDecimal}")
      table_error(${line_number} "\"${field}\" is not a plain decimal number")
    endif()
  endforeach()
  list(GET fields 0 y)
  list(GET fields 1 l)
  list(GET fields 2 h)
  if(NOT previous_y STREQUAL "" AND NOT previous_y LESS y)
    table_error(${line_number} "Y ${y} does not rise above the previous row's ${previous_y}")
  endif()
  if(NOT l GREATER h OR NOT h GREATER 0)
    table_error(${line_number} "expected L above H above 0, found L ${l} and H ${h}")
  endif()
  if(first_y STREQUAL "")
    set(first_y "${y}")
  endif()
  set(previous_y "${y}")
  string(APPEND rows "    {${y}, ${l}, ${h}},\n")
  math(EXPR row_count "${row_count} + 1")
endforeach()

if(NOT source_named)
  table_error(1 "no comment names ASTM D2270 Table 1 as the source")
endif()
if(NOT header_seen OR row_count EQUAL 0)
  table_error(${line_number} "the table has no rows")
endif()
# Below 2 mm2/s the index is not defined and above 70 the standard's equations take over:
# the code relies on the table spanning exactly that range.
if(NOT first_y EQUAL 2 OR NOT previous_y EQUAL 70)
  table_error(${line_number} "the rows must run from Y 2 to Y 70, found ${first_y} to ${previous_y}")
endif()

get_filename_component(table_name "${TABLE}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${table_name}; do not edit.
#include \"analysis/basic_values.h\"

namespace olitra {

namespace {

constexpr BasicValueRow kRows[] = {
${rows}};

}  // namespace

std::span<const BasicValueRow> astmD2270BasicValues() {
    return kRows;
}

}  // namespace olitra
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
