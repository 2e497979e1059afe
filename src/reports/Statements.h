#pragma once
// The income statement's statements, one Oracle-dialect file each, embedded
// as ":/reports/<name>.sql" (statements.qrc): the window, the run and the
// rows behind a figure read them here.

#include <QString>

#include <string>
#include <vector>

namespace lirva::reports {

// Registers the embedded files; statementLines() does it too.
void registerStatements();
// The text of one statement as its lines (a CR before a line end dropped,
// the empty lines at the end left out). Throws DatabaseError when there is
// no statement of that name.
std::vector<std::string> statementLines(const QString& name);

} // namespace lirva::reports
