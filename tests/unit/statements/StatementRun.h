#pragma once
// A database for the income statement's statements: a new embedded database
// with the hand-made fixture loaded, a connection set up as the data module
// sets up its own (role, national settings), and the window's steps: the
// selection lists filled with the window's own statements, the statements
// read from the plug-in's resources.

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lirva::test {

db::DateTime date(int year, int month, int day);

// The text of a statement resource, ":/reports/<name>.sql".
std::string statementText(const std::string& name);

class StatementDatabase
{
public:
    // Creates the database, loads tests/fixtures/<fixture>.sql natively and
    // opens the connection "Data_Base" as user TESTE (every company).
    explicit StatementDatabase(const std::string& fixture = "demonstrativo_resultado");
    ~StatementDatabase();

    const std::string& folder() const { return m_folder; }
    // Ends the open transaction of "Data_Base" (the selection lists' rows), so
    // that another connection may write.
    void commit() const;
    // Runs native SQLite text on the database's files, in a connection of its
    // own, after committing "Data_Base".
    void execNative(const std::string& sql) const;
    // Another connection under its own name, set up the same way.
    std::unique_ptr<db::Database> connect(const std::string& name, const std::string& user,
                                          const std::string& password) const;

    // The window's selection protocol: clear the key, insert each value.
    void fillCompanies(const std::vector<double>& codes, const std::string& database = "Data_Base");
    // Key 2 from Q_ParamEmpresa's ALMOXARIFADOS, split at commas as the window does.
    std::vector<long long> fillWarehouses(const std::string& database = "Data_Base");

private:
    QTemporaryDir m_dir;
    std::string m_folder;
    std::unique_ptr<db::Database> m_db;
};

// Opens a statement resource with its parameters bound.
struct Param
{
    std::string name;
    db::Variant value;
};
std::unique_ptr<db::Query> openStatement(const std::string& name, const std::vector<Param>& params,
                                         const std::string& database = "Data_Base");

// The chain of a run: Qr_Relatorio, Qr_DespesaContabil, Qr_LucroBrutoAtualizado
// and Qr_LucroLiquido, each fed as the window feeds it.
struct Chain
{
    std::unique_ptr<db::Query> relatorio;
    std::unique_ptr<db::Query> despesa;
    std::unique_ptr<db::Query> lucroBruto;
    std::unique_ptr<db::Query> lucroLiquido;
};
Chain runChain(db::DateTime inicio, db::DateTime fim, bool objetoCusto,
               const std::string& database = "Data_Base");

} // namespace lirva::test
