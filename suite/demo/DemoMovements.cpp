/*
 * Writes the movement rows of every month. For each company and each business day it draws a
 * number of sales and purchases, then the month's titles, expenses, advances, fixed bills and
 * sundry bank movements. A sale writes its invoices and receivable titles, and settleReceivable
 * writes their receipts. A purchase buys back the units that sales left in the company's Pending
 * record and writes payable titles, which settlePayable pays. Every movement row here goes through
 * bankMovement, which returns the id that receipts, payments and credits refer to. All choices
 * draw from the one m_rng stream, so the order of calls fixes every later value, and adding or
 * moving a draw changes all the rows after it.
 */
#include "suite/demo/DemoGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lirva::suite::demo {

long long Generator::bankMovement(const Company& c, int especie, int historico,
                                  std::optional<int> empenho, std::optional<int> objeto,
                                  DateTime day, const char* origem, double valor,
                                  std::optional<int> account)
{
    // Ids come from a running counter, so they start at 1 and follow the order of calls. The
    // document text reuses the id, as DOC1, DOC2 and so on.
    const long long id = ++m_ids.movimento;
    // With no explicit account, index 0 or 1 is drawn; the transfers in monthly also use both, so
    // each company needs at least two current accounts.
    const int cc = account ? *account : c.accounts[std::size_t(m_rng.range(0, 1))];
    // The column after the document text is always null, and empenho and objeto are written as
    // null when absent.
    m_movimento->row(id, cc, especie, historico, empenho, objeto, day, origem,
                     "DOC" + std::to_string(id), kNull, valor);
    return id;
}

void Generator::movements()
{
    // The end of a month is one day before the next month starts, so every month gets its real
    // length.
    for (int month = 0; month < m_spec.months; ++month) {
        const DateTime start = monthStart(month);
        const DateTime end = monthStart(month + 1) - 1;
        const auto parts = db::decodeDateTime(start);
        char label[64];
        std::snprintf(label, sizeof label, "%04d-%02d (%d of %d months)", parts.year, parts.month,
                      month + 1, m_spec.months);
        // The progress line counts master and movement rows together, as written before this
        // month.
        say(std::string("movements of ") + label + ", " + std::to_string(m_rows + m_movementRows) +
            " rows so far");
        // Within a month each company runs all its days and then its monthly business, so its rows
        // for the month come together; this loop order is also the order of random draws.
        for (const Company& c : m_companies) {
            for (DateTime day = start; day <= end; day += 1) {
                if (!businessDay(day))
                    continue;
                // The daily means scale with the company's activity. count swings a mean of 2.5 by
                // 0.7 to 1.3, and a result of 2.5 gives 2 or 3 with equal chance, so fractional
                // means keep their average.
                for (int i = count(m_spec.salesPerDay * c.activity); i > 0; --i)
                    sale(c, day);
                for (int i = count(m_spec.purchasesPerDay * c.activity); i > 0; --i)
                    purchase(c, day);
            }
            // Runs after the days, so the monthly titles and bills are drawn after all of that
            // company's sales and purchases for the month.
            monthly(c, start, end);
        }
    }
}

long long Generator::receivable(const Company& c, int cliente, const char* origem, DateTime day,
                                DateTime due, double valor)
{
    // Callers use the returned id to link the title to its invoice and to settle it.
    const long long id = ++m_ids.tituloReceber;
    // With rare at 1, about one title in 500 has a null account instead of kClientes.
    const bool clienteAccount =
        !m_rng.chance(0.002 * m_spec.rare); // a title booked without its account now and then
    // Two codes, each drawn from 1 to 3, follow the customer. The document text is the origin
    // letter followed by the id, such as F12.
    m_tituloReceber->row(id, c.code, cliente, m_rng.range(1, 3), m_rng.range(1, 3),
                         clienteAccount ? std::optional<int>(kClientes) : std::nullopt,
                         std::string(origem) + std::to_string(id), origem, day, due, valor);
    return id;
}

void Generator::settleReceivable(const Company& c, long long titulo, int cliente, DateTime due,
                                 double valor, bool instructions)
{
    // Only callers that pass instructions can get one, at a chance of 3.5% times rare. It is drawn
    // before the settlement day, so a title that stays open may still carry an instruction.
    if (instructions && m_rng.chance(0.035 * m_spec.rare)) {
        const double p = m_rng.uniform();
        // Cumulative thresholds give 45% code 10, 15% code 12, 20% code 36, 12% code 20 and the
        // last 8% code 11.
        const int code = p < 0.45 ? 10 : p < 0.6 ? 12 : p < 0.8 ? 36 : p < 0.92 ? 20 : 11;
        // Dated 1 to 20 days before the due date, for 1% to 8% of the value, written as text.
        const DateTime when = due - m_rng.range(1, 20);
        m_instrucao->row(titulo, code, when, amountText(money(valor * m_rng.between(0.01, 0.08))));
    }
    // The settlement falls from 5 days early to 12 days late. When that day is past the data's
    // last day, nothing is paid, whichever branch would have followed.
    const DateTime day = due + m_rng.range(-5, 12);
    if (day > m_lastDay)
        return; // still open at the end of the data
    const double p = m_rng.uniform();
    const double rare = m_spec.rare;
    // With rare at 1 the draw splits as 4.5% paid from a credit, 81.5% received through the bank,
    // 2.5% settled by a fatura row and 11.5% left open.
    if (p < 0.045 * rare) {
        // Paid out of a credit received before the title was known: a
        // customer advance ('A') or an undefined credit ('I').
        const double bank = money(valor + (m_rng.chance(0.5) ? m_rng.between(-3, 5) : 0));
        // The bank entry comes up to 6 days before the settlement. Half the time it differs from
        // the title's value by -3 to 5, so it need not equal the receipt's net.
        const long long mov =
            bankMovement(c, 1, 1, std::nullopt, std::nullopt, day - m_rng.range(0, 6), "R", bank);
        const long long credito = ++m_ids.credito;
        const double r = m_rng.uniform();
        // 60% undefined credits, 35% advances and 5% X.
        const char* tipo = r < 0.6 ? "I" : r < 0.95 ? "A" : "X";
        m_creditoIndefinido->row(credito, mov, cliente, tipo, day, money(valor));
        const long long recebimento = ++m_ids.recebimento;
        const double acrescimo =
            m_rng.chance(0.2) ? money(valor * m_rng.between(0.002, 0.02)) : 0.0;
        const double desconto = m_rng.chance(0.1) ? money(valor * m_rng.between(0.002, 0.02)) : 0.0;
        // Only the first discount and first surcharge columns are used here. The net is value
        // minus discount plus surcharge, and the receipt points to the credit's movement.
        m_recebimentoTitulo->row(recebimento, titulo, mov, 1, day, valor,
                                 money(valor - desconto + acrescimo), desconto, 0.0, acrescimo,
                                 0.0);
        // Ties the credit to the receipt that used it, for the title's full value.
        m_creditoIdentificado->row(credito, recebimento, valor);
    } else if (p < 0.86) {
        const double desconto1 =
            m_rng.chance(0.08) ? money(valor * m_rng.between(0.005, 0.03)) : 0.0;
        const double desconto2 =
            m_rng.chance(0.02) ? money(valor * m_rng.between(0.001, 0.01)) : 0.0;
        // The number of days late, zero when paid on or before the due date, so only late receipts
        // get interest or a fine.
        const double late = day > due ? (day - due) : 0.0;
        // Interest is 0.033% a day: 1000.00 paid 10 days late adds 3.30, and the 2% fine below
        // adds 20.00.
        const double acrescimo1 =
            late > 0 && m_rng.chance(0.7) ? money(valor * 0.00033 * late) : 0.0;
        const double acrescimo2 = late > 0 && m_rng.chance(0.3) ? money(valor * 0.02) : 0.0;
        const double liquido = money(valor - desconto1 - desconto2 + acrescimo1 + acrescimo2);
        // The movement carries exactly the net, so the receipt and its bank entry agree.
        const long long mov = bankMovement(c, 1, 1, std::nullopt, std::nullopt, day, "R", liquido);
        m_recebimentoTitulo->row(++m_ids.recebimento, titulo, mov, 1, day, valor, liquido,
                                 desconto1, desconto2, acrescimo1, acrescimo2);
    } else if (p < 0.86 + 0.025 * rare) {
        const double r = m_rng.uniform();
        // 35% kind 2, 20% kind 5, 20% kind 3, 15% kind 4 and 5% kind 6, with no bank movement.
        const int tipo = r < 0.35 ? 2 : r < 0.55 ? 5 : r < 0.75 ? 3 : r < 0.9 ? 4 : 6;
        m_recebimentoFatura->row(titulo, tipo, day, valor);
    }
    // The rest stays open.
}

void Generator::sale(const Company& c, DateTime day)
{
    // May be an id from 900001 to 900099, which is missing from the customer register.
    const int cliente = customer();
    // Each sale takes one id from each of two counters. Purchase returns also advance notaSaida,
    // so the two ids need not stay equal.
    const long long nota = ++m_ids.notaSaida;
    const long long nfe = ++m_ids.notaFiscal;
    // The items are still drawn and counted into the total and the pending units; only their item
    // rows are left out.
    const bool withoutItems =
        m_rng.chance(0.002 * m_spec.rare); // the electronic invoice lost its items
    double total = 0;
    const int items = kSaleItems.draw(m_rng);
    struct Line
    {
        const Material* material;
        double volumes, weight, price, total;
    };
    std::vector<Line> lines;
    for (int i = 0; i < items; ++i) {
        const Material& m = m_materials[m_rng.pick(m_sellable)];
        const double volumes = double(kSaleVolumes.draw(m_rng));
        // Weight in kg to three decimals: 4 volumes of a 2 kg material weigh 8.000.
        const double weight = std::round(volumes * m.weight * 1000.0) / 1000.0;
        // Cost per kg times kg per unit times a drawn markup: cost 10.00, weight 2 and markup 1.5
        // give 30.00, and 4 volumes make 120.00.
        const double price = money(m.cost * m.weight * kMarkup.draw(m_rng));
        const double lineTotal = money(volumes * price);
        lines.push_back({&m, volumes, weight, price, lineTotal});
        total += lineTotal;
    }
    total = money(total);
    const bool cancelled = m_rng.chance(0.04);
    // What left is bought again by the next purchases.
    if (!cancelled)
        for (const Line& line : lines) {
            // Pending is indexed by company code minus one, and units by material code minus
            // kFirstMaterial, so both sets of codes must run without gaps from those bases.
            Pending& pending = m_pending[std::size_t(c.code - 1)];
            const std::size_t index = std::size_t(line.material->code - kFirstMaterial);
            // A material joins the deque only when its units rise from zero. It is then listed
            // once, in order of first sale, until purchase clears it.
            if (pending.units[index] == 0)
                pending.materials.push_back(index);
            pending.units[index] += line.volumes;
        }
    // Written even for cancelled sales; the cancellation shows only in the outbound invoice's
    // status.
    m_notaFiscal->row(nfe, accessKey(c.code, nfe), nota, "1", day, total);
    if (!withoutItems)
        for (std::size_t i = 0; i < lines.size(); ++i)
            m_itemNota->row(nfe, int(i + 1), lines[i].material->code, lines[i].volumes,
                            lines[i].weight, lines[i].price, lines[i].total);
    m_notaSaida->row(nota, c.code, 100000 + nota, "1", nfe, cliente, kNull, cancelled ? "C" : "I",
                     day, total);

    // Instalments of 30, 60 and 90 days.
    const int instalments = m_rng.chance(0.5) ? 1 : m_rng.chance(0.6) ? 2 : 3;
    double rest = total;
    for (int i = 1; i <= instalments; ++i) {
        // Each instalment is the rounded equal share, and the last takes what remains: 100.00 in
        // three gives 33.33, 33.33 and 33.34.
        const double valor = i == instalments ? money(rest) : money(total / instalments);
        rest -= valor;
        // Due 30, 60 and 90 days after the sale.
        const DateTime due = day + 30 * i;
        const long long titulo = receivable(c, cliente, "F", day, due, valor);
        m_relacionamento->row(titulo, nota);
        // A cancelled sale keeps its titles and links, but they are never settled and stay open.
        if (!cancelled)
            settleReceivable(c, titulo, cliente, due, valor, true);
    }

    // A customer sends goods back: an inbound invoice with its return occurrences.
    if (!cancelled && m_rng.chance(0.012 * m_spec.rare)) {
        // The return comes 3 to 20 days later and is skipped when that falls past the data's last
        // day.
        const DateTime when = day + m_rng.range(3, 20);
        if (when <= m_lastDay) {
            const long long entrada = ++m_ids.notaEntrada;
            const double valor = money(total * m_rng.between(0.05, 0.6));
            // Inbound invoice of kind 2 from the customer with a null supplier, numbered 700000
            // plus the id, for 5% to 60% of the sale.
            m_notaEntrada->row(entrada, c.code, kNull, cliente, 2, 700000 + entrada, "1", "F", when,
                               when, valor);
            const int occurrences =
                m_rng.chance(0.3) ? 2 : 1; // the same customer twice: counted once
            // One or two occurrence rows for the same invoice and customer, numbered 1 and 2,
            // citing 50000 plus the sale's id.
            for (int i = 0; i < occurrences; ++i)
                m_boletim->row(entrada, cliente, i + 1, 50000 + nota, when,
                               "Mercadoria avariada na entrega");
        }
    }
}

long long Generator::payable(const Company& c, int fornecedor, std::optional<long long> nota,
                             const char* origem, DateTime day, DateTime due, double valor)
{
    // The document text is NF followed by the title id. The invoice column is null for titles
    // without one.
    const long long id = ++m_ids.tituloPagar;
    m_tituloPagar->row(id, c.code, fornecedor, nota, "NF" + std::to_string(id), origem, day, due,
                       valor);
    return id;
}

void Generator::settlePayable(const Company& c, long long titulo, DateTime due, double valor,
                              bool supplier, std::optional<long long>* paymentInvoice)
{
    // Only supplier titles can get an occurrence: 60% code 5, 20% code 6 and 20% code 8, dated 1
    // to 15 days before the due date.
    if (supplier && m_rng.chance(0.03 * m_spec.rare)) {
        const double r = m_rng.uniform();
        const int ocorrencia = r < 0.6 ? 5 : r < 0.8 ? 6 : 8;
        m_historicoOcorrencia->row(titulo, ocorrencia, due - m_rng.range(1, 15),
                                   amountText(money(valor * m_rng.between(0.01, 0.05))));
    }
    // Paid 3 days early to 6 days late. Past the data's last day the title stays open.
    const DateTime day = due + m_rng.range(-3, 6);
    if (day > m_lastDay)
        return;
    const double p = m_rng.uniform();
    // With rare at 1: 92% paid through the bank, 4% settled by a payment invoice and the last 4%
    // left open.
    if (p < 1.0 - 0.08 * m_spec.rare) {
        const double desconto1 =
            m_rng.chance(0.06) ? money(valor * m_rng.between(0.005, 0.03)) : 0.0;
        const double desconto2 = m_rng.chance(0.01) ? money(valor * 0.005) : 0.0;
        // The same interest as on receipts, 0.033% per day late, plus a 2% fine 20% of the time.
        const double acrescimo1 =
            day > due && m_rng.chance(0.6) ? money(valor * 0.00033 * (day - due)) : 0.0;
        const double acrescimo2 = day > due && m_rng.chance(0.2) ? money(valor * 0.02) : 0.0;
        const double liquido = money(valor - desconto1 - desconto2 + acrescimo1 + acrescimo2);
        // Now and then paid from the period's profit-and-loss account.
        std::optional<int> account;
        // Only companies with a result account can take this path.
        if (c.resultAccount && m_rng.chance(0.02))
            account = *c.resultAccount;
        // Outgoing kind 2, with historico 2 for supplier titles and 12 for the rest.
        const long long mov = bankMovement(c, 2, supplier ? 2 : 12, std::nullopt, std::nullopt, day,
                                           "P", liquido, account);
        m_pagamentoTitulo->row(titulo, mov, 1, day, valor, liquido, desconto1, desconto2,
                               acrescimo1, acrescimo2);
    } else if (p < 1.0 - 0.04 * m_spec.rare) {
        const double r = m_rng.uniform();
        // 35% kind 2, 25% kind 5, 20% kind 3 and 20% kind 4.
        const int tipo = r < 0.35 ? 2 : r < 0.6 ? 5 : r < 0.8 ? 3 : 4;
        const long long id = ++m_ids.pagamentoFatura;
        m_pagamentoFatura->row(id, titulo, tipo, day, valor);
        // Only kind 5 is passed back, so purchase can queue it for a later return to offset.
        if (paymentInvoice && tipo == 5)
            *paymentInvoice = id;
    }
}

void Generator::purchase(const Company& c, DateTime day)
{
    const int fornecedor = m_rng.range(1, m_spec.suppliers);
    const long long nota = ++m_ids.notaEntrada;
    const bool cancelled = m_rng.chance(0.03);
    // Issued 0 to 4 days before entry. The titles are dated from emission but fall due from the
    // entry day.
    const DateTime emission = day - m_rng.range(0, 4);
    double total = 0;
    struct Line
    {
        const Material* material;
        double quantity;
        const char* unit;
        double unitPrice, goods, ipi, st, frete, despesas, desconto;
    };
    // The goods sold since the last purchase come back in, material by
    // material and in about the units that left (boxes where a box or
    // more is wanted); now and then material for the company's own use
    // comes along. A cancelled invoice leaves them to the next one.
    Pending& pending = m_pending[std::size_t(c.code - 1)];
    std::vector<std::pair<const Material*, double>> wanted;
    // At most kLinesPerPurchase materials, oldest sale first; the rest wait for later purchases.
    const std::size_t count = std::min<std::size_t>(pending.materials.size(), kLinesPerPurchase);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = pending.materials[i];
        wanted.emplace_back(&m_materials[index], pending.units[index]);
    }
    // An empty queue still yields a one-line invoice of any material, sellable or not, for 1 to 5
    // units, and 10% of other purchases add such a line.
    if (wanted.empty() || m_rng.chance(0.1))
        wanted.emplace_back(&m_materials[std::size_t(m_rng.range(0, int(m_materials.size()) - 1))],
                            double(m_rng.range(1, 5)));
    // Clearing the served materials keeps each material in the deque exactly while its units are
    // above zero. A cancelled purchase leaves them for the next one.
    if (!cancelled)
        for (std::size_t i = 0; i < count; ++i) {
            pending.units[pending.materials.front()] = 0;
            pending.materials.pop_front();
        }
    std::vector<Line> lines;
    for (const auto& [material, want] : wanted) {
        const Material& m = *material;
        // The quantity varies by 10% either way from what is wanted, and is never below 1.
        const double units = std::max(1.0, std::round(want * m_rng.between(0.9, 1.1)));
        // Boxes are used only when a box factor exists and at least a full box is wanted, 60% of
        // the time. With factor 12 and 30 units, round(2.5) gives 3 boxes.
        const bool boxes = m.boxFactor && units >= *m.boxFactor && m_rng.chance(0.6);
        const double quantity = boxes ? std::max(1.0, std::round(units / *m.boxFactor)) : units;
        // A box costs the factor times the unit cost, so cost 10.00 per kg, 2 kg and factor 12
        // give about 240.00 a box, drawn from 3% under to 5% over.
        const double unitPrice =
            money(m.cost * m.weight * (boxes ? *m.boxFactor : 1.0) * m_rng.between(0.97, 1.05));
        Line line{
            &m, quantity, boxes ? "CX" : "UN", unitPrice, money(quantity * unitPrice), 0, 0, 0,
            0,  0};
        // IPI is written as null when none was drawn, while the other charges are written as 0.
        line.ipi = m_rng.chance(0.5) ? money(line.goods * m_rng.between(0.02, 0.1)) : 0.0;
        line.st = m_rng.chance(0.3) ? money(line.goods * m_rng.between(0.01, 0.05)) : 0.0;
        line.frete = m_rng.chance(0.2) ? money(line.goods * 0.03) : 0.0;
        line.despesas = m_rng.chance(0.1) ? money(line.goods * 0.01) : 0.0;
        line.desconto = m_rng.chance(0.1) ? money(line.goods * m_rng.between(0.01, 0.05)) : 0.0;
        // The invoice total adds taxes, freight and expenses and subtracts the discount.
        total += line.goods + line.ipi + line.st + line.frete + line.despesas - line.desconto;
        lines.push_back(line);
    }
    total = money(total);
    // Kind 1, numbered 200000 plus the id, status C when cancelled and F otherwise, with the
    // emission and entry dates.
    m_notaEntrada->row(nota, c.code, fornecedor, kNull, 1, 200000 + nota, "1",
                       cancelled ? "C" : "F", emission, day, total);
    for (const Line& l : lines)
        m_itemEntrada->row(nota, l.material->code, l.quantity, l.unit, l.unitPrice, l.goods,
                           l.ipi > 0 ? std::optional<double>(l.ipi) : std::nullopt, l.st, l.frete,
                           l.despesas, l.desconto);

    // One to three instalments, split as for sales, with the last taking the rounding remainder.
    const int instalments = m_rng.range(1, 3);
    double rest = total;
    std::vector<long long> titles;
    for (int i = 1; i <= instalments; ++i) {
        const double valor = i == instalments ? money(rest) : money(total / instalments);
        rest -= valor;
        // Due every 28 days from the entry day.
        const DateTime due = day + 28 * i;
        const long long titulo = payable(c, fornecedor, nota, "N", emission, due, valor);
        titles.push_back(titulo);
        // Cost entries: the suppliers' account, sometimes split with the
        // freight or in two entries.
        const double r = m_rng.uniform();
        // 90% make one entry to kFornecedores; 7% move 2% to 8% to account 200 with a cost object;
        // 3% use two halves. Each split sums to the value.
        if (r < 0.9) {
            m_custoTitulo->row(titulo, kFornecedores, kNull, valor);
        } else if (r < 0.97) {
            const double freight = money(valor * m_rng.between(0.02, 0.08));
            m_custoTitulo->row(titulo, kFornecedores, kNull, money(valor - freight));
            m_custoTitulo->row(titulo, 200, costObject(), freight);
        } else {
            const double first = money(valor * 0.5);
            m_custoTitulo->row(titulo, kFornecedores, kNull, first);
            m_custoTitulo->row(titulo, kFornecedores, kNull, money(valor - first));
        }
        // Set by settlePayable only when the title is settled by a kind-5 payment invoice.
        std::optional<long long> returnSettlement;
        if (!cancelled)
            settlePayable(c, titulo, due, valor, true, &returnSettlement);
        // Instalment number i of the invoice, linked to its title.
        m_vencimentos->row(nota, i, titulo, due, valor, kNull);
        // The queue is shared by all companies, so a later return of any company may take this
        // entry.
        if (returnSettlement)
            m_returnSettlements.push_back(*returnSettlement);
    }

    // Goods sent back to the supplier: an outbound return invoice.
    if (!cancelled && m_rng.chance(0.01 * m_spec.rare)) {
        // Skipped when the day 2 to 15 days after entry falls past the data's last day.
        const DateTime when = day + m_rng.range(2, 15);
        if (when <= m_lastDay) {
            // Shares the outbound-invoice counter with sales.
            const long long saida = ++m_ids.notaSaida;
            const double valor = money(total * m_rng.between(0.05, 0.4));
            const bool issued = !m_rng.chance(0.05 * m_spec.rare);
            // Kind 2 with a null fiscal invoice and customer. The supplier column is null now and
            // then, and the status is C when the return was not issued.
            m_notaSaida->row(saida, c.code, 100000 + saida, "2", kNull, kNull,
                             !m_rng.chance(0.1 * m_spec.rare) ? std::optional<int>(fornecedor)
                                                              : std::nullopt,
                             issued ? "I" : "C", when, valor);
            const long long devolucao = ++m_ids.notaDevolucao;
            // Links the return invoice to the purchase it sends back.
            m_notaDevolucao->row(devolucao, saida, nota, "Produto fora da especificação");
            // Half the time the return takes the latest queued payment invoice and removes it, so
            // each one is used at most once.
            if (!m_returnSettlements.empty() && m_rng.chance(0.5)) {
                m_devolucaoAbatimento->row(devolucao, m_returnSettlements.back());
                m_returnSettlements.pop_back();
            }
            if (m_rng.chance(0.4)) {
                // The supplier owes the return: a receivable tied to the return invoice.
                const long long titulo = receivable(c, customer(), "D", when, when + 30, valor);
                m_relacionamento->row(titulo, saida);
                settleReceivable(c, titulo, 0, when + 30, valor, false);
            }
        }
    }
}

void Generator::monthly(const Company& c, DateTime start, DateTime end)
{
    // The company's expected sales for the month; every amount below is a share of it.
    const double sales = m_monthlySales * c.activity;
    // The sundry movements, sized so that the month's come to their share.
    const double sundry = sales * kSundryShare / (m_spec.bankMovementsPerMonth * kSundryMean);

    // Titles without invoice, other origins, sundry revenue and titles of origin T.
    const std::array<std::pair<const char*, double>, 4> others = {
        {{"F", m_spec.salesPerDay * 0.4}, {"O", 5}, {"D", 4}, {"T", 3}}};
    // F titles average 40% of the daily sales mean per month; O, D and T average 5, 4 and 3. Each
    // is for 50 to 3000 and falls due after 30 days.
    for (const auto& [origem, mean] : others) {
        for (int i = count(mean * c.activity); i > 0; --i) {
            // dayIn tries ten random days and then falls back to the month's first day, which may
            // not be a business day.
            const DateTime day = dayIn(start, end);
            const int cliente = customer();
            const double valor = money(m_rng.between(50, 3000));
            const long long titulo = receivable(c, cliente, origem, day, day + 30, valor);
            settleReceivable(c, titulo, cliente, day + 30, valor, true);
        }
    }

    // Expense titles, paid through the bank; loans among them.
    for (int i = count(m_spec.expenseTitlesPerMonth * c.activity); i > 0; --i) {
        const DateTime day = dayIn(start, end);
        // The expense share is divided evenly over the expected titles and swung from 0.2 to 1.8
        // times, so the month's total averages to that share.
        const double valor = money(sales * kExpenseTitlesShare / m_spec.expenseTitlesPerMonth *
                                   m_rng.between(0.2, 1.8));
        const bool advance = m_rng.chance(0.05 * m_spec.rare);
        const long long titulo = payable(c, m_rng.range(1, m_spec.suppliers), std::nullopt,
                                         advance ? "A" : "N", day, day + m_rng.range(5, 25), valor);
        // 8% go to a loan account. 20% of titles split their cost between that account and an
        // expense account.
        const int account =
            m_rng.chance(0.08) ? m_rng.pick(kLoanAccounts) : m_rng.pick(kExpenseAccounts);
        if (m_rng.chance(0.2)) {
            const double first = money(valor * m_rng.between(0.3, 0.7));
            m_custoTitulo->row(titulo, account, costObject(), first);
            m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(),
                               money(valor - first));
        } else {
            m_custoTitulo->row(titulo, account, costObject(), valor);
        }
        // Settled as a non-supplier title, timed from day + 15 whatever due date the title was
        // given.
        settlePayable(c, titulo, day + 15, valor, false);
    }

    // Supplier advances, compensated by a later inbound invoice.
    for (int i = count(2 * c.activity); i > 0; --i) {
        const DateTime day = dayIn(start, end);
        // Two advances a month are expected, each half of kAdvancesShare of sales on average.
        const double valor = money(sales * kAdvancesShare / 2 * m_rng.between(0.3, 1.7));
        const int fornecedor = m_rng.range(1, m_spec.suppliers);
        const long long titulo = payable(c, fornecedor, std::nullopt, "A", day, day, valor);
        // 30% of the time the cost is split 60/40 between two expense accounts.
        const double first = m_rng.chance(0.3) ? money(valor * 0.6) : valor;
        m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(), first);
        if (first < valor)
            m_custoTitulo->row(titulo, m_rng.pick(kExpenseAccounts), costObject(),
                               money(valor - first));
        m_adiantamento->row(titulo, day, valor);
        // Paid at once through the bank with historico 12, without going through settlePayable.
        bankMovement(c, 2, 12, std::nullopt, std::nullopt, day, "P", valor);
        const DateTime when = day + m_rng.range(10, 40);
        // The compensating invoice comes 10 to 40 days later and is skipped past the data's last
        // day.
        if (when <= m_lastDay) {
            const long long nota = ++m_ids.notaEntrada;
            // 70% of these invoices equal the advance; the rest are for 40% to 90% of it.
            const double pago = m_rng.chance(0.7) ? valor : money(valor * m_rng.between(0.4, 0.9));
            m_notaEntrada->row(nota, c.code, fornecedor, kNull, 3, 200000 + nota, "1", "F", when,
                               when, pago);
            // Links the invoice to the advance title. The last column carries the invoice amount
            // here, where purchases write null.
            m_vencimentos->row(nota, 1, titulo, when, pago, pago);
        }
    }

    // The month's fixed bills: the payroll of each department, the
    // warehouse's rent and its energy.
    const DateTime payday = dayIn(start + 3, start + 8);
    // One payroll per cost object 1 to 3, all on one payday between the 4th and 9th of the month.
    for (int objeto = 1; objeto <= 3; ++objeto)
        bankMovement(c, 2, 9, std::nullopt, objeto, payday, "M",
                     money(sales * kPayrollShare.draw(m_rng)));
    // Rent, historico 8 on object 3, falls between the 6th and 11th; energy, historico 7, falls
    // between the 13th and 21st.
    bankMovement(c, 2, 8, std::nullopt, 3, dayIn(start + 5, start + 10), "M",
                 money(sales * kRentShare));
    bankMovement(c, 2, 7, std::nullopt, 3, dayIn(start + 12, start + 20), "M",
                 money(sales * kEnergyShare.draw(m_rng)));

    // Bank movements of the month: tariffs, income, bills, transfers,
    // reversals, the profit-and-loss account and the account 1074.
    for (int i = count(m_spec.bankMovementsPerMonth * c.activity); i > 0; --i) {
        const DateTime day = dayIn(start, end);
        // Cumulative thresholds give 20% historico 3, 12% incoming historico 4, 10% historico 7,
        // 6% historico 8, 7% historico 9, 5% incoming historico 10, 10% transfers, 5% historico 11
        // and 5% especie 3. The last 20% are historico 6, a quarter of them on the result account
        // when the company has one.
        const double r = m_rng.uniform();
        if (r < 0.2)
            bankMovement(c, 2, 3, std::nullopt, costObject(), day, "M",
                         money(sundry * m_rng.between(5, 90)));
        else if (r < 0.32)
            bankMovement(c, 1, 4, std::nullopt, std::nullopt, day, "M",
                         money(sundry * m_rng.between(50, 2500)));
        else if (r < 0.42)
            bankMovement(c, 2, 7, std::nullopt, costObject(), day, "M",
                         money(sundry * m_rng.between(800, 9000)));
        else if (r < 0.48)
            bankMovement(c, 2, 8, std::nullopt, m_rng.range(1, 3), day, "M",
                         money(sundry * m_rng.between(3000, 12000)));
        else if (r < 0.55)
            bankMovement(c, 2, 9, std::nullopt, costObject(), day, "M",
                         money(sundry * m_rng.between(10000, 60000)));
        else if (r < 0.6)
            bankMovement(c, 1, 10, std::nullopt, std::nullopt, day, "M",
                         money(sundry * m_rng.between(1000, 4000)));
        else if (r < 0.7) {
            const double valor = money(sundry * m_rng.between(1000, 50000));
            // A transfer writes two movements of the same value, out of the first account and into
            // the second, both with 400 in the empenho column.
            bankMovement(c, 2, 5, 400, std::nullopt, day, "M", valor, c.accounts[0]);
            bankMovement(c, 1, 5, 400, std::nullopt, day, "M", valor, c.accounts[1]);
        } else if (r < 0.75)
            bankMovement(c, 2, 11, std::nullopt, std::nullopt, day, "M",
                         money(sundry * m_rng.between(100, 5000)));
        else if (r < 0.8)
            bankMovement(c, 3, 6, m_rng.pick(kExpenseAccounts), costObject(), day, "M",
                         money(sundry * m_rng.between(10, 500)));
        else if (r < 0.85 && c.resultAccount)
            bankMovement(c, 2, 6, m_rng.pick(kExpenseAccounts), costObject(), day, "M",
                         money(sundry * m_rng.between(100, 3000)), *c.resultAccount);
        else
            bankMovement(c, m_rng.chance(0.85) ? 2 : 1, 6, m_rng.pick(kExpenseAccounts),
                         costObject(), day, "M", money(sundry * m_rng.between(30, 6000)));
    }
}

} // namespace lirva::suite::demo
