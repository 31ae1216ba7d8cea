# Shows that guide-quotecheck catches what it is for, on small documents written here:
# cmake -DCHECKER=path -DWORK=dir -P quotecheck_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(WRITE ${WORK}/src/whole.cpp "int main() {\n    return 0;\n}\n")
file(WRITE ${WORK}/src/parts.cpp
  "#include <cstdio>\n// guide:begin body\nint f() { return 1; }\n// guide:end body\nint g();\n")

# Runs the checker on one document: the exit status it must give and a piece of what it must say.
set(failed "")
function(expect name status message text)
  file(WRITE ${WORK}/${name}.md "${text}")
  execute_process(COMMAND ${CHECKER} ${WORK}/${name}.md ${WORK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${message}" at)
  if(NOT result EQUAL status OR at EQUAL -1)
    set(failed "${failed}${name}: exit ${result} (expected ${status}), said:\n${out}${err}\n"
        PARENT_SCOPE)
  endif()
endfunction()

expect(matches 0 "2 quoted blocks match"
  "Text.\n<!-- example: src/whole.cpp -->\n```cpp\nint main() {\n    return 0;\n}\n```\n<!-- example: src/parts.cpp#body -->\n```cpp\nint f() { return 1; }\n```\n```sh\nmake\n```\n")
expect(one_character_differs 1 "differs from src/whole.cpp at its line 2"
  "<!-- example: src/whole.cpp -->\n```cpp\nint main() {\n    return 1;\n}\n```\n")
expect(a_line_missing 1 "differs from src/parts.cpp#body at its line 1"
  "<!-- example: src/parts.cpp#body -->\n```cpp\n```\n")
expect(no_such_region 1 "no region 'head'"
  "<!-- example: src/parts.cpp#head -->\n```cpp\nint f() { return 1; }\n```\n")
expect(no_such_file 1 "cannot read src/gone.cpp"
  "<!-- example: src/gone.cpp -->\n```cpp\nint main() {}\n```\n")
expect(unmarked_cpp_block 1 "a C++ block without an example marker"
  "Text.\n```cpp\nint main() {}\n```\n")
expect(marker_without_block 1 "not followed by a fenced block"
  "<!-- example: src/whole.cpp -->\n\n```cpp\nint main() {\n    return 0;\n}\n```\n")
expect(malformed_marker 1 "malformed example marker"
  "<!--example: src/whole.cpp-->\n```sh\nmake\n```\n")
expect(unterminated_block 1 "never ends"
  "<!-- example: src/whole.cpp -->\n```cpp\nint main() {\n")

if(failed)
  message(FATAL_ERROR "${failed}")
endif()
