/*
 * Applies the embedded script "report_schema" and registers that step among the server's schema
 * installers.
 */
#include "suite/ReportSchema.h"

#include "suite/ServerRegistry.h"

namespace lirva::suite {

void createReportSchema(sqlite3* db)
{
    applySchemaScript(db, embeddedScript("report_schema"));
}

namespace {
const SchemaInstallerRegistrar reportSchemaInstaller{{"report_schema", 100, createReportSchema}};
} // namespace

} // namespace lirva::suite
