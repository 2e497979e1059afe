/*
 * Builds the library's data module. Its one "Data_Base" connection starts from the designed
 * parameter list, with server, user and password taken from ConnectionSettings. An after-connect
 * handler sets up each session, and the toolkit localizer is loaded from the host folder. A
 * refused settings file and a failing create handler do not stop construction; both go to the
 * error reporter. That reporter is one shared static and falls back to stderr when none is set.
 * After connecting, the handler runs three statements in order: enable the role, set the national
 * settings, set the current company.
 */
#include "session/U_Datamodule_Library.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/ui/LangDispatcher.h"
#include "session/ConnectionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace lirva::session {

// Starts null; the constructor does not assign it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

TDataModule_Library::ErrorReporter& errorReporter()
{
    // A function-local static exists from the first call of report, whatever the order of static
    // initialisation.
    static TDataModule_Library::ErrorReporter reporter;
    return reporter;
}

void report(const std::exception& error)
{
    if (errorReporter())
        errorReporter()(error);
    else
        std::fprintf(stderr, "lirva: %s\n", error.what());
}

} // namespace

void TDataModule_Library::setErrorReporter(ErrorReporter reporter)
{
    errorReporter() = std::move(reporter);
}

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent), siLangDispatcher_Main(new ui::LangDispatcher(this)), Database1("Data_Base")
{
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setDriverName("ORACLE");
    // When load throws, settings keeps its default-constructed values, and those are what the
    // three connection entries receive below.
    ConnectionSettings settings;
    try {
        settings = ConnectionSettings::load();
    } catch (const SettingsError& error) {
        report(error);
    }
    Database1.setParams(designedParams());
    // The settings go in place of the designed entries, which carry no value.
    db::ParamList params = Database1.params();
    // Names are matched exactly, and only these three are replaced; every other designed entry
    // keeps its value.
    for (auto& [name, value] : params) {
        if (name == "SERVER NAME")
            value = settings.serverName;
        else if (name == "USER NAME")
            value = settings.userName;
        else if (name == "PASSWORD")
            value = settings.password;
    }
    Database1.setParams(std::move(params));
    // The handler captures this. It stays valid because Database1 is a member and cannot outlive
    // the module.
    Database1.setAfterConnect([this](db::Database& sender) { Database1AfterConnect(sender); });
    try {
        DataModuleCreate();
    } catch (const std::exception& error) {
        report(error);
    }
}

TDataModule_Library::~TDataModule_Library() = default;

db::ParamList TDataModule_Library::designedParams()
{
    return {
        {"SERVER NAME", ""},
        {"NET PROTOCOL", "TNS"},
        {"OPEN MODE", "READ/WRITE"},
        {"SCHEMA CACHE SIZE", "8"},
        {"LANGDRIVER", "BLLT1PT0"},
        {"SQLQRYMODE", "SERVER"},
        {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"SCHEMA CACHE TIME", "-1"},
        {"MAX ROWS", "-1"},
        {"BATCH COUNT", "200"},
        {"ENABLE SCHEMA CACHE", "FALSE"},
        {"SCHEMA CACHE DIR", ""},
        {"ENABLE BCD", "FALSE"},
        {"ENABLE INTEGERS", "FALSE"},
        {"LIST SYNONYMS", "NONE"},
        {"ROWSET SIZE", "20"},
        {"BLOBS TO CACHE", "6144"},
        {"BLOB SIZE", "8192"},
        {"USER NAME", ""},
        {"PASSWORD", ""},
        {"DEFAULT COMPANY", "1"},
    };
}

QString TDataModule_Library::hostFolder()
{
    // applicationDirPath needs an application object. Without one, the link "/proc/self/exe" is
    // resolved and its last component dropped, e.g. "/opt/lirva/bin/host" gives "/opt/lirva/bin".
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the executable's folder all the same.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

void TDataModule_Library::DataModuleCreate()
{
    loadLocalizer(QDir(hostFolder()).filePath(QStringLiteral("traducaodevexpress.ini")));
}

void TDataModule_Library::loadLocalizer(const QString& path)
{
    // No file: the toolkit keeps its built-in texts.
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer.loadFromFile(path);
    // The index is fixed at 1. A file listing a single language makes setActive throw, and the
    // constructor reports it with the localizer left inactive.
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    // The query is named after the sender, so it runs on the connection that has just opened.
    db::Query query(sender.name());

    // The role's password goes in the statement, quoted as Oracle quotes
    // one (on PostgreSQL the driver answers the server's challenge with it
    // instead); any text that comes back is cleaned of the password.
    const std::string rolePassword =
        ConnectionSettings::load().rolePasswordFor(db::paramValue(sender.params(), "SERVER NAME"));
    // The password is checked before any statement runs, so an empty one is never sent to the
    // server.
    if (rolePassword.empty())
        throw SettingsError("The role password setting is missing (LIRVA_ROLE_PASSWORD or "
                            "\"role password\" in " +
                            ConnectionSettings::filePath() + ")");
    try {
        query.setSqlText(db::setRoleStatement("LIRVA_USER", rolePassword));
        query.execSql();
    } catch (const std::exception& error) {
        // The statement text held the password, so it is cleared. The error is rethrown as a
        // DatabaseError with the password scrubbed from its text, and the original exception type
        // is not kept.
        query.clearSql();
        throw db::DatabaseError(scrubSecret(error.what(), rolePassword));
    }

    query.setSqlText("BEGIN LIRVA.SET_NLS_PARAMETERS; END;");
    query.execSql();

    query.setSqlText("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;");
    // parseFloat gives an optional, so a missing or unparsable "DEFAULT COMPANY" falls back to
    // company 1.
    const auto company = db::parseFloat(db::paramValue(sender.params(), "DEFAULT COMPANY"));
    query.setParamFloat("empresa", company.value_or(1.0));
    query.execSql();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    // Each call opens its own query on "Data_Base", the name Database1 is given in the
    // constructor.
    db::Query query("Data_Base");
    query.setSqlText("BEGIN LIRVA.PKG_LIRVA.SET_EMPRESA(:empresa); END;");
    query.setParamFloat("empresa", codigo_empresa);
    query.execSql();
}

} // namespace lirva::session
