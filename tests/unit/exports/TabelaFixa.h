#pragma once
// A driver that answers a statement with a table of the test's own: typed
// columns and rows of values, or rows made on the fly by a function (for
// large data sets). The statement's text is the table's name. Lets a test
// hold every field type and nulls without a server.

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Driver.h"
#include "platform/db/EngineSession.h"
#include "platform/db/Query.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lirva::testdb {

struct TabelaFixa
{
    std::vector<db::ColumnInfo> colunas;
    std::vector<std::vector<db::Variant>> linhas;
    // When set: `total` rows, row r made by gera(r, out).
    int total = 0;
    std::function<void(int linha, std::vector<db::Variant>& out)> gera;
};

inline std::map<std::string, TabelaFixa>& tabelasFixas()
{
    static std::map<std::string, TabelaFixa> t;
    return t;
}

class TabelaStatement : public db::NativeStatement
{
public:
    explicit TabelaStatement(const TabelaFixa& t) : m_t(t) {}
    const std::vector<std::string>& parameterNames() const override { return m_nomes; }
    void bind(const std::string& name, const db::Variant&) override
    {
        throw db::DatabaseError("unknown parameter " + name);
    }
    void execute() override { m_linha = -1; }
    bool next() override
    {
        ++m_linha;
        if (m_t.gera) {
            if (m_linha >= m_t.total)
                return false;
            m_atual.clear();
            m_t.gera(m_linha, m_atual);
            return true;
        }
        if (m_linha >= int(m_t.linhas.size()))
            return false;
        m_atual = m_t.linhas[std::size_t(m_linha)];
        return true;
    }
    bool fetchRow(std::vector<db::Variant>& out) override
    {
        ++m_linha;
        if (m_t.gera) {
            if (m_linha >= m_t.total)
                return false;
            m_t.gera(m_linha, out);
            return true;
        }
        if (m_linha >= int(m_t.linhas.size()))
            return false;
        const auto& l = m_t.linhas[std::size_t(m_linha)];
        out.insert(out.end(), l.begin(), l.end());
        return true;
    }
    int columnCount() const override { return int(m_t.colunas.size()); }
    const db::ColumnInfo& column(int i) const override { return m_t.colunas[std::size_t(i)]; }
    db::Variant value(int i) const override { return m_atual[std::size_t(i)]; }
    long long rowsAffected() const override { return 0; }

private:
    const TabelaFixa& m_t;
    std::vector<std::string> m_nomes;
    std::vector<db::Variant> m_atual;
    int m_linha = -1;
};

class TabelaConnection : public db::NativeConnection
{
public:
    std::unique_ptr<db::NativeStatement> prepare(const std::string& sql) override
    {
        std::string nome = sql;
        while (!nome.empty() && (nome.back() == '\n' || nome.back() == ' '))
            nome.pop_back();
        const auto it = tabelasFixas().find(nome);
        if (it == tabelasFixas().end())
            throw db::DatabaseError("no table " + nome);
        return std::make_unique<TabelaStatement>(it->second);
    }
    void commit() override {}
    void rollback() override {}
    std::string userName() const override { return "TESTE"; }
};

class TabelaDriver : public db::Driver
{
public:
    std::string name() const override { return "tabela"; }
    bool accepts(const db::ParamList& params) const override
    {
        return db::paramValue(params, "SERVER NAME") == "tabela:";
    }
    std::unique_ptr<db::NativeConnection> connect(const db::ParamList&) override
    {
        return std::make_unique<TabelaConnection>();
    }
};

// A "Data_Base" connection whose statements are the names of fixed tables.
inline std::unique_ptr<db::Database> tabelaDatabase()
{
    db::EngineSession::instance().registerDriver(std::make_shared<TabelaDriver>());
    auto database = std::make_unique<db::Database>("Data_Base");
    database->setParams({{"SERVER NAME", "tabela:"}});
    database->open();
    return database;
}

} // namespace lirva::testdb
