#pragma once
// The demo's generator (Demo.h): it writes a scale's years through a sink,
// from the catalogue (DemoCatalogue.h). Its set-up (masters, companies,
// stock) is in DemoGenerator.cpp, the movements of each business day and
// month in DemoMovements.cpp. Internal to the demo library.

#include "suite/demo/Demo.h"
#include "suite/demo/DemoCatalogue.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DateTimeParts.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lirva::suite::demo {

using db::DatabaseError;
using db::DateTime;

// --- rows ---------------------------------------------------------------------

struct NullValue
{
};
constexpr NullValue kNull{};

// One table's rows as the generator writes them: a row of values of its
// own types, each given to the sink in turn, and counted.
class Rows
{
public:
    Rows(std::unique_ptr<DemoRows> out, long long* counter)
        : m_out(std::move(out)), m_counter(counter)
    {
    }

    template <typename... Values> void row(const Values&... values)
    {
        (put(values), ...);
        m_out->endRow();
        ++*m_counter;
    }

private:
    void put(int v) { m_out->integer(v); }
    void put(long long v) { m_out->integer(v); }
    void put(double v) { m_out->real(v); }
    void put(const char* v) { m_out->text(v); }
    void put(const std::string& v) { m_out->text(v); }
    void put(NullValue) { m_out->null(); }
    void put(const std::vector<unsigned char>& v) { m_out->bytes(v); }
    template <typename T> void put(const std::optional<T>& v)
    {
        if (v)
            put(*v);
        else
            m_out->null();
    }

    std::unique_ptr<DemoRows> m_out;
    long long* m_counter;
};

// --- the generator ------------------------------------------------------------

struct Material
{
    int code;
    int family;
    int group;
    bool product;  // tipo 'P' and no direct application: sellable
    double weight; // kg per unit
    double cost;   // average cost per kg at the start
    std::optional<double> boxFactor;
};

struct Company
{
    int code;
    double activity;
    std::vector<int> warehouses; // listed in the balance-sheet parameters
    int damagedWarehouse;
    std::vector<int> accounts;        // current accounts for everyday movements
    std::optional<int> resultAccount; // 66 or 76: the period's profit and loss
};

class Generator
{
public:
    Generator(DemoSink& sink, const ScaleSpec& spec,
              const std::function<void(const std::string&)>& progress)
        : m_sink(sink), m_spec(spec), m_progress(progress), m_rng(seedOf(spec.name))
    {
        db::DateTimeParts first;
        first.year = spec.firstYear;
        first.month = 1;
        first.day = 1;
        m_firstDay = *db::encodeDateTime(first);
        db::DateTimeParts end = first;
        end.year = spec.firstYear + spec.months / 12;
        end.month = 1 + spec.months % 12;
        m_lastDay = *db::encodeDateTime(end) - 1;
    }

    DemoSummary run();

private:
    void say(const std::string& line)
    {
        if (m_progress)
            m_progress(line);
    }

    std::unique_ptr<Rows> master(const std::string& table, const std::vector<std::string>& columns)
    {
        return std::make_unique<Rows>(m_sink.rows(table, columns), &m_rows);
    }
    std::unique_ptr<Rows> movement(const std::string& table,
                                   const std::vector<std::string>& columns)
    {
        return std::make_unique<Rows>(m_sink.rows(table, columns), &m_movementRows);
    }

    void prepare();

    // Chart of accounts, cost objects, codes and kinds, families, materials,
    // suppliers and customers.
    void masters();

    // What a company of full activity sells in a month, from the averages of
    // the sales it makes: the stock, the purchases and the expenses follow
    // from it, so that the year reads as a distributor's year on every scale.
    void sizeTheBusiness();

    static std::string cnpj(int n, int kind)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%02d.%03d.%03d/0001-%02d", 10 + kind * 11 + n % 50,
                      (n * 37) % 1000, (n * 101) % 1000, n % 97);
        return text;
    }

    void companies();

    // Materials kept in each warehouse, their month-end stock snapshots and
    // the average cost of each material in each company on the first of each
    // month, from the month before the data's first day.
    void stock();

    DateTime monthStart(int offset) const
    {
        db::DateTimeParts p;
        const int index = (m_spec.firstYear * 12) + offset;
        p.year = index / 12;
        p.month = index % 12 + 1;
        p.day = 1;
        return *db::encodeDateTime(p);
    }

    static bool businessDay(DateTime day)
    {
        // 30/12/1899 was a Saturday.
        const long long weekday = static_cast<long long>(day) % 7;
        return weekday != 0 && weekday != 1;
    }

    int count(double mean)
    {
        const double n = mean * m_rng.between(0.7, 1.3);
        const int whole = int(n);
        return whole + (m_rng.chance(n - whole) ? 1 : 0);
    }

    int customer()
    {
        // Now and then a title names a customer who was removed from the register.
        return m_rng.chance(0.003 * m_spec.rare) ? 900000 + m_rng.range(1, 99)
                                                 : m_rng.range(1, m_spec.customers);
    }

    std::optional<int> costObject()
    {
        const double p = m_rng.uniform();
        if (p < 0.2)
            return std::nullopt;
        if (p < 0.2 + 0.03 * m_spec.rare)
            return 99; // an object removed from the register
        return m_rng.range(1, 6);
    }

    long long bankMovement(const Company& c, int especie, int historico, std::optional<int> empenho,
                           std::optional<int> objeto, DateTime day, const char* origem,
                           double valor, std::optional<int> account = std::nullopt);

    void movements();

    // --- receivables --------------------------------------------------------

    long long receivable(const Company& c, int cliente, const char* origem, DateTime day,
                         DateTime due, double valor);

    // What happens to a receivable after it is issued: a receipt (through the
    // bank, or out of an earlier credit), a write-off, instructions.
    void settleReceivable(const Company& c, long long titulo, int cliente, DateTime due,
                          double valor, bool instructions);

    void sale(const Company& c, DateTime day);

    static std::string accessKey(int company, long long nfe)
    {
        char key[48];
        std::snprintf(key, sizeof key, "35%02d%012lld55001%09lld1%09lld", company,
                      11222333000144LL % 1000000000000LL, nfe, nfe);
        return std::string(key).substr(0, 44);
    }

    // --- payables -------------------------------------------------------------

    long long payable(const Company& c, int fornecedor, std::optional<long long> nota,
                      const char* origem, DateTime day, DateTime due, double valor);

    // A payment through the bank, a settlement without money, occurrences.
    void settlePayable(const Company& c, long long titulo, DateTime due, double valor,
                       bool supplier, std::optional<long long>* paymentInvoice = nullptr);

    void purchase(const Company& c, DateTime day);

    // --- the month's other business --------------------------------------------

    DateTime dayIn(DateTime start, DateTime end)
    {
        for (int tries = 0; tries < 10; ++tries) {
            const DateTime day = start + m_rng.range(0, int(end - start));
            if (businessDay(day))
                return day;
        }
        return start;
    }

    void monthly(const Company& c, DateTime start, DateTime end);

    DemoSink& m_sink;
    const ScaleSpec& m_spec;
    const std::function<void(const std::string&)>& m_progress;
    Rng m_rng;
    DateTime m_firstDay = 0;
    DateTime m_lastDay = 0;
    long long m_rows = 0;
    long long m_movementRows = 0;
    std::vector<Material> m_materials;
    std::vector<std::size_t> m_sellable;
    double m_unitsPerMaterialMonth = 0; // units of a sellable material sold in a month
    double m_monthlySales = 0;          // a company's sales in a month
    // Per company: the units of each material sold and not yet bought again,
    // and the materials that have some, in the order they were first sold.
    struct Pending
    {
        std::deque<std::size_t> materials;
        std::vector<double> units;
    };
    std::vector<Pending> m_pending;
    std::vector<Company> m_companies;
    std::vector<long long> m_returnSettlements;

    struct
    {
        long long notaSaida = 0, notaFiscal = 0, notaEntrada = 0, notaDevolucao = 0,
                  tituloReceber = 0, tituloPagar = 0, movimento = 0, credito = 0, recebimento = 0,
                  pagamentoFatura = 0;
    } m_ids;

    std::unique_ptr<Rows> m_saldo, m_custo, m_notaEntrada, m_itemEntrada, m_vencimentos,
        m_notaSaida, m_notaDevolucao, m_devolucaoAbatimento, m_boletim, m_notaFiscal, m_itemNota,
        m_tituloPagar, m_custoTitulo, m_pagamentoTitulo, m_pagamentoFatura, m_adiantamento,
        m_historicoOcorrencia, m_tituloReceber, m_relacionamento, m_recebimentoFatura,
        m_recebimentoTitulo, m_instrucao, m_movimento, m_creditoIndefinido, m_creditoIdentificado;
};

} // namespace lirva::suite::demo
