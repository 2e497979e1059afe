# Writes a C++ source holding scripts as strings, looked up by the file's name
# without extension: `const std::string& FUNCTION(const std::string& name)` in
# NAMESPACE, throwing std::out_of_range for another name. Run at build time
# (cmake -P) by lirva_embed_scripts (CMakeLists.txt), with OUTPUT, SCRIPTS
# (separated by |), NAMESPACE, FUNCTION and FROM (the scripts' folder, named
# in the source and in the error).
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
file(WRITE ${OUTPUT}.tmp "// Generated from ${FROM}/*.sql; do not edit.
#include <map>
#include <stdexcept>
#include <string>

namespace ${NAMESPACE} {

const std::string& ${FUNCTION}(const std::string& name)
{
    static const std::map<std::string, std::string> scripts = {
${body}    };
    const auto it = scripts.find(name);
    if (it == scripts.end())
        throw std::out_of_range(\"No script of ${FROM} named '\" + name + \"'\");
    return it->second;
}

} // namespace ${NAMESPACE}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
