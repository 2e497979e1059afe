# Writes a C++ source holding every script of suite/sql as a string, looked
# up by the file's name without extension. Run at build time (cmake -P).
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
set(body "")
foreach(script IN LISTS SCRIPTS)
  get_filename_component(name ${script} NAME_WE)
  file(READ ${script} text)
  # Split into chunks below the compilers' string-literal limits.
  string(LENGTH "${text}" length)
  set(chunks "")
  set(offset 0)
  while(offset LESS length)
    string(SUBSTRING "${text}" ${offset} 8000 chunk)
    string(APPEND chunks "        R\"lirva_sql(${chunk})lirva_sql\"\n")
    math(EXPR offset "${offset} + 8000")
  endwhile()
  if(chunks STREQUAL "")
    set(chunks "        \"\"\n")
  endif()
  string(APPEND body "    {\"${name}\",\n${chunks}    },\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Generated from suite/sql/*.sql; do not edit.
#include <map>
#include <stdexcept>
#include <string>

namespace lirva::suite {

const std::string& embeddedScript(const std::string& name)
{
    static const std::map<std::string, std::string> scripts = {
${body}    };
    const auto it = scripts.find(name);
    if (it == scripts.end())
        throw std::out_of_range(\"No embedded script named '\" + name + \"'\");
    return it->second;
}

} // namespace lirva::suite
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
