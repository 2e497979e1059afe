/*
 * Turns a scale name into its specification, runs the generator over it, and holds the Generator
 * steps that write the reference data, the companies and the stock. run() calls the steps in a
 * fixed order: prepare opens the stock and cost writers; masters writes the chart, codes,
 * materials, suppliers and customers and sizes the business; companies adds each company's
 * records; stock writes snapshots and average costs; movements follows. Every random value here
 * comes from the one m_rng sequence, so adding, dropping or reordering a draw changes everything
 * drawn after it.
 */
#include "suite/demo/DemoGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lirva::suite {

namespace {

// Returns the scale whose name matches exactly, case included. Otherwise it throws, listing every
// known name, as in "Unknown demo scale 'huge' (known: small, medium, large, xlarge)".
const demo::ScaleSpec& scaleNamed(const std::string& name)
{
    for (const demo::ScaleSpec& s : demo::kScales)
        if (name == s.name)
            return s;
    std::string known;
    for (const demo::ScaleSpec& s : demo::kScales)
        known += std::string(known.empty() ? "" : ", ") + s.name;
    throw db::DatabaseError("Unknown demo scale '" + name + "' (known: " + known + ")");
}

} // namespace

std::vector<std::string> demoScales()
{
    std::vector<std::string> names;
    for (const demo::ScaleSpec& s : demo::kScales)
        names.push_back(s.name);
    return names;
}

void checkDemoScale(const std::string& scale)
{
    // Called only for its throw; the scale found is discarded.
    scaleNamed(scale);
}

std::string demoUserName()
{
    return "DEMO";
}

std::string demoPasswordSetting()
{
    const char* value = std::getenv("LIRVA_DEMO_PASSWORD");
    // An unset or empty setting both give "demo".
    return value && *value ? value : "demo";
}

DemoSummary generateDemo(DemoSink& sink, const std::string& scale,
                         const std::function<void(const std::string&)>& progress)
{
    // An unknown scale throws here before the generator exists, so the sink receives nothing.
    demo::Generator generator(sink, scaleNamed(scale), progress);
    return generator.run();
}

} // namespace lirva::suite

namespace lirva::suite::demo {

DemoSummary Generator::run()
{
    // This order is needed. stock writes through the m_saldo and m_custo writers that prepare
    // opens, and walks the materials and companies the two steps before it build. companies sizes
    // each pending vector by the number of materials, so masters must run first.
    prepare();
    masters();
    companies();
    say("stock snapshots and average costs");
    stock();
    movements();
    DemoSummary summary;
    summary.scale = m_spec.name;
    summary.companies = m_spec.companies;
    summary.firstDay = m_firstDay;
    summary.lastDay = m_lastDay;
    // rows is the sum of the two counters; movementRows is the movement counter alone.
    summary.rows = m_rows + m_movementRows;
    summary.movementRows = m_movementRows;
    return summary;
}

void Generator::prepare()
{
    // Opened before the other steps for stock() to write through. Each column list fixes the order
    // in which a row must give its values.
    m_saldo = master("lirva_mat.SALDO_ESTOQUE", {"CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO",
                                                 "CODIGO_MATERIAL", "DATA", "QUANTIDADE", "PESO"});
    m_custo = master("lirva_mat.CUSTO_MEDIO_HISTORICO",
                     {"CODIGO_MATERIAL", "CODIGO_EMPRESA", "DATA", "CUSTO_MEDIO"});
    // The transaction tables are opened through movement, while the reference tables use master.
    m_notaEntrada = movement("lirva_mat.NOTA_ENTRADA",
                             {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR",
                              "CODIGO_CLIENTE", "SEQUENCIAL_CATEGORIA_ENTRADA", "NUMERO_NOTA",
                              "SERIE", "SITUACAO", "DATA_EMISSAO", "DATA_ENTRADA", "VALOR_TOTAL"});
    m_itemEntrada =
        movement("lirva_mat.ITEM_ENTRADA",
                 {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "QUANTIDADE", "UNIDADE_ENTRADA",
                  "VALOR_UNITARIO", "VALOR_MERCADORIA", "VALOR_IPI", "VALOR_ICMS_ST", "VALOR_FRETE",
                  "DESPESAS_ACESSORIAS", "DESCONTO_NOTA"});
    m_vencimentos = movement("lirva_mat.VENCIMENTOS_NOTA",
                             {"SEQUENCIAL_NOTA_ENTRADA", "PARCELA", "SEQUENCIAL_TITULO_PAGAR",
                              "DATA_VENCIMENTO", "VALOR", "VALOR_PAGO"});
    m_notaSaida = movement("lirva_mat.NOTA_SAIDA",
                           {"SEQUENCIAL_NOTA_SAIDA", "CODIGO_EMPRESA", "NOTA_SAIDA", "SERIE",
                            "ID_NOTA_FISCAL", "CODIGO_CLIENTE", "CODIGO_FORNECEDOR", "SITUACAO",
                            "DATA_EMISSAO", "VALOR_TOTAL"});
    m_notaDevolucao =
        movement("lirva_mat.NOTA_DEVOLUCAO", {"SEQUENCIAL_NOTA_DEVOLUCAO", "SEQUENCIAL_NOTA_SAIDA",
                                              "SEQUENCIAL_NOTA_ENTRADA", "MOTIVO"});
    m_devolucaoAbatimento = movement("lirva_mat.NOTA_DEVOLUCAO_ABATIMENTO",
                                     {"SEQUENCIAL_NOTA_DEVOLUCAO", "ID_PAGAMENTO_FATURA"});
    m_boletim = movement("lirva_ven.BOLETIM_OCORRENCIA_DEV",
                         {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_CLIENTE", "OPERACAO",
                          "SEQUENCIAL_PEDIDO", "DATA", "MOTIVO"});
    m_notaFiscal = movement("lirva_nfe.NOTA_FISCAL", {"ID_NOTA_FISCAL", "CHAVE_ACESSO", "NUMERO",
                                                      "SERIE", "DATA_EMISSAO", "VALOR_TOTAL"});
    m_itemNota = movement("lirva_nfe.ITEM_NOTA",
                          {"ID_NOTA_FISCAL", "NUMERO_ITEM", "CODIGO_MATERIAL", "QUANTIDADE_VOLUMES",
                           "QUANTIDADE", "VALOR_UNITARIO", "TOTAL_ITEM"});
    m_tituloPagar = movement("lirva_fin.TITULO_PAGAR",
                             {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR",
                              "SEQUENCIAL_NOTA_ENTRADA", "NUMERO_DOCUMENTO", "ORIGEM",
                              "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR"});
    m_custoTitulo =
        movement("lirva_fin.CUSTO_TITULO_PAGAR",
                 {"SEQUENCIAL_TITULO_PAGAR", "CODIGO_EMPENHO", "CODIGO_OBJETO_CUSTO", "VALOR"});
    m_pagamentoTitulo = movement("lirva_fin.PAGAMENTO_TITULO",
                                 {"SEQUENCIAL_TITULO_PAGAR", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                                  "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO", "VALOR_LIQUIDO",
                                  "DESCONTO1", "DESCONTO2", "ACRESCIMO1", "ACRESCIMO2"});
    m_pagamentoFatura =
        movement("lirva_fin.PAGAMENTO_FATURA", {"ID_PAGAMENTO_FATURA", "SEQUENCIAL_TITULO_PAGAR",
                                                "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO"});
    m_adiantamento =
        movement("lirva_fin.ADIANTAMENTO_FORNECEDOR", {"SEQUENCIAL_TITULO_PAGAR", "DATA", "VALOR"});
    m_historicoOcorrencia =
        movement("lirva_fin.HISTORICO_OCORRENCIA",
                 {"SEQUENCIAL_TITULO_PAGAR", "ID_OCORRENCIA_PAGAR", "DATA", "COMPLEMENTO"});
    m_tituloReceber =
        movement("lirva_fin.TITULO_RECEBER",
                 {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                  "ID_ESPECIE_COBRANCA", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_EMPENHO",
                  "NUMERO_DOCUMENTO", "ORIGEM", "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR"});
    m_relacionamento = movement("lirva_fin.RELACIONAMENTO_TITULO_RECEBER",
                                {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_NOTA_SAIDA"});
    m_recebimentoFatura =
        movement("lirva_fin.RECEBIMENTO_FATURA",
                 {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO"});
    m_recebimentoTitulo =
        movement("lirva_fin.RECEBIMENTO_TITULO",
                 {"ID_RECEBIMENTO_TITULO", "SEQUENCIAL_TITULO_RECEBER",
                  "SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_TIPO_BAIXA", "DATA", "VALOR_BRUTO",
                  "VALOR_LIQUIDO", "DESCONTO1", "DESCONTO2", "ACRESCIMO1", "ACRESCIMO2"});
    m_instrucao =
        movement("lirva_fin.INSTRUCAO_TITULO",
                 {"SEQUENCIAL_TITULO_RECEBER", "CODIGO_INSTRUCAO_COBRANCA", "DATA", "COMPLEMENTO"});
    m_movimento =
        movement("lirva_fin.MOVIMENTO_BANCARIO",
                 {"SEQUENCIAL_MOVIMENTO_BANCARIO", "SEQUENCIAL_CONTA_CORRENTE",
                  "CODIGO_ESPECIE_MOVIMENTO", "CODIGO_HISTORICO", "CODIGO_EMPENHO",
                  "CODIGO_OBJETO_CUSTO", "DATA", "ORIGEM", "DOCUMENTO", "COMPLEMENTO", "VALOR"});
    m_creditoIndefinido = movement("lirva_fin.CREDITO_INDEFINIDO",
                                   {"ID_CREDITO_INDEFINIDO", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                                    "CODIGO_CLIENTE", "TIPO", "DATA", "VALOR"});
    m_creditoIdentificado = movement("lirva_fin.CREDITO_IDENTIFICADO",
                                     {"ID_CREDITO_INDEFINIDO", "ID_RECEBIMENTO_TITULO", "VALOR"});
}

void Generator::masters()
{
    say("chart of accounts, materials, suppliers and customers");
    auto conta =
        master("lirva_fis.CONTA_CONTABIL", {"CONTA", "DESCRICAO", "CLASSIFICACAO", "TIPO"});
    // The chart's accounts. tipo is P for suppliers (57), A for customers (500) and R for all
    // others. The classification is "3." followed by the code, e.g. "3.57".
    const std::vector<std::pair<int, const char*>> accounts = {
        {kFornecedores, "Fornecedores"},
        {kClientes, "Clientes"},
        {200, "Fretes sobre Vendas"},
        {201, "Combustíveis e Lubrificantes"},
        {205, "Manutenção de Veículos"},
        {210, "Energia Elétrica"},
        {215, "Água e Esgoto"},
        {220, "Aluguéis"},
        {225, "Telefonia e Internet"},
        {230, "Material de Escritório"},
        {240, "Salários e Encargos"},
        {245, "Vale-Transporte"},
        {250, "Serviços Contábeis"},
        {255, "Publicidade e Propaganda"},
        {260, "Tarifas Bancárias"},
        {265, "Seguros"},
        {270, "Impostos e Taxas"},
        {300, "Receitas Financeiras"},
        {310, "Aluguéis Recebidos"},
        {400, "Transferências entre Contas"},
        {kResultadoApropriar, "Resultado a Apropriar"},
        {49, "Empréstimo Capital de Giro"},
        {362, "Financiamento de Veículos"},
        {1021, "Empréstimo BNDES"},
        {1006, "Conta Garantida"},
        {1008, "Desconto de Duplicatas"},
        {1061, "Leasing de Equipamentos"},
        {128, "Mútuo entre Empresas"},
        {1067, "Empréstimo Pronampe"},
        {1071, "Cédula de Crédito Bancário"},
        {1073, "Financiamento de Imóvel"}};
    for (const auto& [code, name] : accounts) {
        const char* tipo = code == kFornecedores ? "P" : code == kClientes ? "A" : "R";
        conta->row(code, name, "3." + std::to_string(code), tipo);
    }

    // Cost objects are numbered 1 to 6 by their position in the list.
    auto objeto = master("lirva_ger.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO"});
    const std::vector<const char*> objects = {"Administrativo",           "Comercial",
                                              "Logística e Expedição",    "Diretoria",
                                              "Tecnologia da Informação", "Marketing"};
    for (std::size_t i = 0; i < objects.size(); ++i)
        objeto->row(int(i + 1), objects[i]);

    master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
        ->row(1, "Compra para revenda");
    master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
        ->row(2, "Devolução de venda");
    master("lirva_mat.CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO"})
        ->row(3, "Compensação de adiantamento");

    auto especieTitulo =
        master("lirva_fin.ESPECIE_TITULO", {"SEQUENCIAL_ESPECIE_TITULO", "SIGLA", "DESCRICAO"});
    especieTitulo->row(1, "DM", "Duplicata mercantil");
    especieTitulo->row(2, "NP", "Nota promissória");
    especieTitulo->row(3, "CH", "Cheque pré-datado");
    auto especieCobranca =
        master("lirva_fin.ESPECIE_COBRANCA", {"ID_ESPECIE_COBRANCA", "DESCRICAO"});
    especieCobranca->row(1, "Carteira");
    especieCobranca->row(2, "Cobrança bancária");
    especieCobranca->row(3, "Boleto registrado");

    auto tipoBaixa = master("lirva_fin.TIPO_BAIXA", {"CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO"});
    tipoBaixa->row(1, "Liquidação normal", "N");
    tipoBaixa->row(2, "Cancelamento", "C");
    tipoBaixa->row(3, "Conversão de título", "V");
    tipoBaixa->row(4, "Compensação", "CD");
    tipoBaixa->row(5, "Devolução de mercadoria", "D");
    tipoBaixa->row(6, "Perda", "P");

    auto instrucao =
        master("lirva_fin.INSTRUCAO_COBRANCA",
               {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO", "CAMPO_MODIFICACAO", "TIPO_MODIFICACAO"});
    instrucao->row(10, "Conceder abatimento", "A", "A");
    instrucao->row(11, "Cancelar abatimento", "A", "S");
    instrucao->row(12, "Abatimento de devolução", "A", "A");
    instrucao->row(20, "Prorrogar vencimento", "V", "A");
    instrucao->row(36, "Abatimento por acordo comercial", "A", "A");
    instrucao->row(40, "Protestar", "P", "N");

    auto ocorrencia =
        master("lirva_fin.OCORRENCIA_PAGAR", {"ID_OCORRENCIA_PAGAR", "DESCRICAO", "ATUALIZA_TITULO",
                                              "CAMPO_MODIFICACAO", "TIPO_MODIFICACAO"});
    ocorrencia->row(5, "Abatimento concedido pelo fornecedor", 1, "A", "S");
    ocorrencia->row(6, "Acréscimo cobrado pelo fornecedor", 1, "A", "A");
    ocorrencia->row(7, "Alteração de vencimento", 1, "V", "A");
    ocorrencia->row(8, "Abatimento informativo", 0, "A", "S");

    auto especieMovimento =
        master("lirva_fin.ESPECIE_MOVIMENTO", {"CODIGO_ESPECIE_MOVIMENTO", "DESCRICAO", "TIPO"});
    especieMovimento->row(1, "Crédito", "C");
    especieMovimento->row(2, "Débito", "D");
    especieMovimento->row(3, "Estorno", "E");

    // Bank histories point at chart accounts. Histories 6 and 12 have no account (null), and only
    // 5, transfers to account 400, is marked as a transfer.
    auto historico =
        master("lirva_fin.HISTORICO_BANCARIO",
               {"CODIGO_HISTORICO_BANCARIO", "DESCRICAO", "CODIGO_EMPENHO", "TRANSFERENCIA"});
    historico->row(1, "Recebimento de clientes", kClientes, 0);
    historico->row(2, "Pagamento a fornecedores", kFornecedores, 0);
    historico->row(3, "Tarifa bancária", 260, 0);
    historico->row(4, "Rendimento de aplicação financeira", 300, 0);
    historico->row(5, "Transferência entre contas", 400, 1);
    historico->row(6, "Lançamento avulso", kNull, 0);
    historico->row(7, "Conta de energia elétrica", 210, 0);
    historico->row(8, "Aluguel do depósito", 220, 0);
    historico->row(9, "Folha de pagamento", 240, 0);
    historico->row(10, "Aluguel recebido", 310, 0);
    historico->row(11, "Resultado a apropriar", kResultadoApropriar, 0);
    historico->row(12, "Pagamento de despesas", kNull, 0);

    // Families, groups, materials and their sales products.
    auto familia = master("lirva_mat.FAMILIA", {"CODIGO_FAMILIA", "NOME"});
    auto grupo = master("lirva_mat.GRUPO", {"CODIGO_GRUPO", "CODIGO_FAMILIA", "NOME"});
    for (const FamilyDef& f : families()) {
        familia->row(f.code, f.name);
        for (std::size_t g = 0; g < f.groups.size(); ++g)
            grupo->row(f.code * 100 + int(g + 1), f.code, f.groups[g]);
    }
    auto material = master("lirva_mat.MATERIAL",
                           {"CODIGO_MATERIAL", "DESCRICAO", "CODIGO_FAMILIA", "CODIGO_GRUPO",
                            "TIPO_MATERIAL", "APLICACAO_DIRETA", "UNIDADE", "PESO_UNITARIO"});
    auto produto = master("lirva_ven.PRODUTO",
                          {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL"});
    auto conversao = master("lirva_mat.UNIDADE_CONVERSAO", {"CODIGO_MATERIAL", "UNIDADE", "FATOR"});
    // Materials take codes from 10001 in order. The group drawn is one of those written above for
    // the family: family 2 with a draw of 3 gives 203. About 4% are consumption goods and about 3%
    // of the rest are for direct use; only the remainder, products, join m_sellable.
    for (int i = 0; i < m_spec.materials; ++i) {
        const FamilyDef& f = m_rng.pick(families());
        Material m;
        m.code = kFirstMaterial + i;
        m.family = f.code;
        m.group = f.code * 100 + m_rng.range(1, int(f.groups.size()));
        const bool consumption = m_rng.chance(0.04);
        const bool direct = !consumption && m_rng.chance(0.03);
        m.product = !consumption && !direct;
        // A unit as the shops buy it: a bottle, a pack, a bag, a few kilograms at most.
        m.weight = std::round(m_rng.between(0.1, 6.0) * 1000.0) / 1000.0;
        // Cost is per kilogram, since sizeTheBusiness takes cost times weight as a unit's cost.
        // Weight is rounded to the gram and cost to four decimals.
        m.cost = std::round(m_rng.between(2.0, 40.0) * 10000.0) / 10000.0;
        if (m_rng.chance(0.4))
            m.boxFactor = double(m_rng.pick(std::vector<int>{6, 12, 24}));
        const std::string name =
            std::string(f.products[std::size_t(m_rng.range(0, int(f.products.size()) - 1))]) + " " +
            m_rng.pick(kBrands) + " " + m_rng.pick(kSizes);
        // Stock is kept in kilograms: a unit and a box convert to their weight.
        material->row(m.code, name, m.family, m.group, consumption ? "C" : "P", direct ? 1 : 0,
                      "KG", m.weight);
        // About 92% of materials get a sales product coded P plus the material code, e.g. P10001.
        if (m_rng.chance(0.92))
            produto->row(m.code, "P" + std::to_string(m.code), name, m.code);
        // Factors convert to kilograms. UN is the unit's weight and CX the box's: at 0.5 kg and 12
        // units a box, CX is 6, so quantidade_convertida of 2 CX gives 12.
        conversao->row(m.code, "UN", m.weight);
        if (m.boxFactor)
            conversao->row(m.code, "CX", *m.boxFactor * m.weight);
        // m_sellable holds positions in m_materials, which equal the loop index i.
        m_materials.push_back(m);
        if (m.product)
            m_sellable.push_back(std::size_t(i));
    }
    // Needs m_sellable and the materials' costs, so it runs only once every material exists.
    sizeTheBusiness();

    auto fornecedor = master("lirva_mat.FORNECEDOR",
                             {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL", "CNPJ", "CIDADE", "UF"});
    for (int i = 1; i <= m_spec.suppliers; ++i) {
        // One draw serves both the city name and its state, since kCities and kUf share the index.
        const int city = m_rng.range(0, int(kCities.size()) - 1);
        fornecedor->row(
            i, std::string(m_rng.pick(kIndustries)) + " " + m_rng.pick(kSurnames) + " Ltda",
            cnpj(i, 1), kCities[std::size_t(city)], kUf[std::size_t(city)]);
    }
    auto cliente =
        master("lirva_fin.CLIENTE", {"CODIGO_CLIENTE", "NOME", "CNPJ_CPF", "CIDADE", "UF"});
    for (int i = 1; i <= m_spec.customers; ++i) {
        const int city = m_rng.range(0, int(kCities.size()) - 1);
        cliente->row(i,
                     std::string(m_rng.pick(kShops)) + " " + m_rng.pick(kSurnames) + " & " +
                         m_rng.pick(kSurnames),
                     cnpj(i, 2), kCities[std::size_t(city)], kUf[std::size_t(city)]);
    }
}

void Generator::sizeTheBusiness()
{
    // At least one, so a scale with no sellable material divides by one and gets a zero unit cost
    // instead of dividing by zero.
    const double sellable = double(std::max<std::size_t>(m_sellable.size(), 1));
    double unitCost = 0;
    for (std::size_t i : m_sellable)
        unitCost += m_materials[i].cost * m_materials[i].weight;
    unitCost /= sellable;
    // Computed per company at full activity: sales a day × 21.7 business days × 3.5 mean lines ×
    // 20.5 mean units. Small's 4 sales a day give 6227.9 units a month.
    const double unitsPerMonth =
        m_spec.salesPerDay * kBusinessDaysPerMonth * kSaleItems.mean() * kSaleVolumes.mean();
    m_unitsPerMaterialMonth = unitsPerMonth / sellable;
    // The month's sales value is those units at the mean sellable unit cost, times the mean markup
    // of 1.375.
    m_monthlySales = unitsPerMonth * unitCost * kMarkup.mean();
}

void Generator::companies()
{
    auto empresa = master("lirva_fis.EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"});
    auto almox =
        master("lirva_mat.ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "DESCRICAO"});
    auto param = master("lirva_ger.PARAM_BALANCO_EMPRESA", {"CODIGO_EMPRESA", "ALMOXARIFADOS"});
    auto conta =
        master("lirva_fin.CONTA_CORRENTE", {"SEQUENCIAL_CONTA_CORRENTE", "CODIGO_EMPRESA", "BANCO",
                                            "AGENCIA", "NUMERO_CONTA", "DESCRICAO"});
    // One company more than the scale's count. The last one is the hidden one, with 15% of the
    // activity and its own name.
    const int total = m_spec.companies + 1;
    for (int code = 1; code <= total; ++code) {
        const bool hidden = code == total;
        Company c;
        c.code = code;
        c.activity = hidden ? kHiddenActivity : 1.0;
        empresa->row(code, hidden ? std::string(kHiddenCompanyName) : companyName(code),
                     logoBitmap(code));
        // Warehouse codes follow the company code: company 3 gets 31 and 32, plus 39 for damaged
        // goods. Its bank accounts below are 301 and 302.
        c.warehouses = {code * 10 + 1, code * 10 + 2};
        c.damagedWarehouse = code * 10 + 9;
        almox->row(c.warehouses[0], code, "Depósito Central");
        // The second warehouse takes its city from entry code × 3 modulo 20: company 2 gets index
        // 6, Maceió.
        almox->row(c.warehouses[1], code,
                   std::string("Depósito ") + kCities[std::size_t(code * 3) % kCities.size()]);
        almox->row(c.damagedWarehouse, code, "Avarias e Trocas");
        // Typed by hand in the parameters window: a blank after the comma now and then.
        param->row(code, std::to_string(c.warehouses[0]) + (code % 2 ? "," : ", ") +
                             std::to_string(c.warehouses[1]));
        c.accounts = {code * 100 + 1, code * 100 + 2};
        conta->row(c.accounts[0], code, "001",
                   "3" + std::to_string(code) + "21-" + std::to_string(code),
                   "4455" + std::to_string(code) + "-0", "Banco do Brasil");
        conta->row(c.accounts[1], code, "341", "07" + std::to_string(code) + "0",
                   "1290" + std::to_string(code) + "-7", "Itaú Unibanco");
        // Only companies 1 and 2 get a result account, 66 and 76, both below the code × 100
        // numbering of the bank accounts.
        if (code <= 2) {
            c.resultAccount = code == 1 ? 66 : 76;
            conta->row(*c.resultAccount, code, "000", "0000", "0", "Lucros e Perdas do Período");
        }
        m_companies.push_back(c);
        // One pending entry per company, with a zero for each material by its position in
        // m_materials. It is sized here, so the materials must already be complete.
        m_pending.push_back({{}, std::vector<double>(m_materials.size(), 0.0)});
    }
}

void Generator::stock()
{
    auto estoque = master("lirva_mat.ESTOQUE", {"CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL"});
    // Each list has months + 1 entries, starting one month before the data's first month.
    std::vector<DateTime> monthEnds;   // last day of each month, from the month before the first
    std::vector<DateTime> monthStarts; // first day of each month, from the month before the first
    for (int m = -1; m < m_spec.months; ++m) {
        monthStarts.push_back(monthStart(m));
        // The next month's start less one day, that is, the month's last day.
        monthEnds.push_back(monthStart(m + 1) - 1);
    }
    for (const Company& c : m_companies) {
        for (const Material& m : m_materials) {
            // About 97% of each company's materials get an average cost history, one row at each
            // month start. The others have none, so custo_medio gives null for them.
            if (m_rng.chance(0.97)) {
                // Costs creep up with inflation, a little each month.
                double cost = m.cost * m_rng.between(0.97, 1.03);
                for (DateTime day : monthStarts) {
                    m_custo->row(m.code, c.code, day, std::round(cost * 10000.0) / 10000.0);
                    // Each month multiplies the cost by 0.99 to 1.015, a mean factor of 1.0025, so
                    // costs drift up about a quarter percent a month.
                    cost *= m_rng.between(0.99, 1.015);
                }
            }
            // About six weeks of sales on hand, most of it in the main
            // warehouse; what is counted at each month's end wanders
            // around that level, as replenishment follows sales.
            struct Place
            {
                int warehouse;
                double chance, share;
            };
            const std::array<Place, 3> places = {{{c.warehouses[0], 0.75, 0.7},
                                                  {c.warehouses[1], 0.4, 0.25},
                                                  {c.damagedWarehouse, 0.1, 0.05}}};
            for (const Place& place : places) {
                // The hidden company, the only one below full activity, keeps stock in half as
                // many places.
                const double chance = place.chance * (c.activity < 1 ? 0.5 : 1.0);
                if (!m_rng.chance(chance))
                    continue;
                // The warehouse holds the material even without snapshots. About 7% of these
                // placements never get one, so the stock functions find no row for them.
                estoque->row(place.warehouse, m.code);
                if (m_rng.chance(0.07))
                    continue; // kept there, never counted yet
                // Dividing by the chance keeps the expected stock at the place's share of six
                // weeks' sales. With 200 units a material-month in the main warehouse, the level
                // is 200 × 1.5 × 0.7 / 0.75 = 280, held by about three materials in four.
                const double level =
                    m_unitsPerMaterialMonth * c.activity * kMonthsOfStock * place.share / chance;
                double quantity = std::round(level * m_rng.between(0.5, 1.5));
                // One snapshot at each month end, starting with the month before the first, so any
                // date in the data has a latest snapshot on or before it.
                for (DateTime day : monthEnds) {
                    m_saldo->row(c.code, place.warehouse, m.code, day, quantity,
                                 std::round(quantity * m.weight * 1000.0) / 1000.0);
                    // Each month end moves halfway toward a fresh draw of 60% to 140% of the
                    // level. From 400 with a level of 280 and a draw of 1.0, the next quantity is
                    // round(200 + 140) = 340. PESO above is that quantity in kilograms, rounded to
                    // the gram.
                    quantity = std::round(0.5 * quantity + 0.5 * level * m_rng.between(0.6, 1.4));
                }
            }
        }
    }
}

} // namespace lirva::suite::demo
