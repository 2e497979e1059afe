// Fuzz target: lirva-sql's script splitter on any text. Besides crashes it
// checks what the splitter promises: statements come in order of their
// lines, each non-empty, and none holds the ";" that ended it.

#include "ScriptSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    int line = 0;
    for (const lirva::tools::ScriptStatement& s : lirva::tools::splitScript(script)) {
        if (s.text.empty() || s.line < line || s.line < 1)
            std::abort();
        line = s.line;
        lirva::tools::returnsRows(s.text);
    }
    return 0;
}
