/*
 * Builds the consult window on the single-form base. After the base's B_Sair it adds a divider and
 * four speed buttons, hides the chart button and wires only Localizar. CliqueTitulo re-sorts a
 * query by cutting its SQL lines at the last ORDER BY marker, appending a new ORDER BY on the
 * given field and reopening the query.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/BarraFerramentas.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(tr("Fechar a janela"));

    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Localiza = criaBotao("B_Localiza", "&Localizar", "Localiza um registro");
    b_detalhe = criaBotao("b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = criaBotao("b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico = criaBotao("b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    // A widget on a QToolBar is hidden through its action, not through the widget itself, so
    // acaoDe looks that action up.
    acaoDe(b_grafico)->setVisible(false);
    lirva::ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                              [this] { B_LocalizaClick(B_Localiza); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QToolButton* TF_Consult_Form5::criaBotao(const char* nome, const char* legenda, const char* dica)
{
    QToolButton* botao = lirva::framework::botaoDaBarra(ToolBar1, nome);
    botao->setText(tr(legenda));
    botao->setToolTip(tr(dica));
    return botao;
}

QAction* TF_Consult_Form5::acaoDe(QToolButton* botao) const
{
    // A linear search over the bar's actions; it gives null when the button is not on ToolBar1.
    for (QAction* acao : ToolBar1->actions())
        if (ToolBar1->widgetForAction(acao) == botao)
            return acao;
    return nullptr;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    // Takes the focus from the control that held it; the bar's buttons never take the focus
    // themselves (see botaoDaBarra).
    if (QWidget* focado = focusWidget())
        focado->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(lirva::db::Query& DataSet, const std::string& FieldName)
{
    // The wait cursor stays until the function returns, which includes the reopening.
    lirva::ui::WaitCursor cursor;
    static const std::string marcaOrdem = "/* Clausula ORDER BY */";
    std::vector<std::string> linhas = DataSet.sql();
    // The last marker line other than the first line.
    std::size_t marca = 0;
    for (std::size_t i = linhas.size(); i-- > 1;)
        if (linhas[i].find(marcaOrdem) != std::string::npos) {
            marca = i;
            break;
        }
    if (marca > 0)
        linhas.erase(linhas.begin() + std::ptrdiff_t(marca), linhas.end());
    else
        linhas.push_back("/* Clausula WHERE */");
    std::string nome;
    // Doubles each double quote so that the name stays one quoted identifier: a"b becomes "a""b".
    for (const char c : FieldName) {
        nome += c;
        if (c == '"')
            nome += '"';
    }
    linhas.push_back(marcaOrdem);
    linhas.push_back("ORDER BY \"" + nome + "\"");
    // The new lines take effect only when the query is opened again on the next line.
    DataSet.setSql(std::move(linhas));
    DataSet.open();
}
