#include "reports/Statements.h"

#include "platform/db/DatabaseError.h"

#include <QByteArray>
#include <QFile>

// The statements are resources of a static library: registered by hand, as
// nothing else refers to them.
static void initStatementResources()
{
    Q_INIT_RESOURCE(statements);
}

namespace lirva::reports {

void registerStatements()
{
    initStatementResources();
}

std::vector<std::string> statementLines(const QString& name)
{
    initStatementResources();
    QFile file(QStringLiteral(":/reports/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError("Statement " + name.toStdString() + " is missing");
    std::vector<std::string> lines;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace lirva::reports
