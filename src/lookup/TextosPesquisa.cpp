/*
 * Turns result-column names into titles a person reads, and supplies the row-count and
 * nothing-found texts. A name in capitals with underscores becomes words: each part is
 * lower-cased, given back its accents from a fixed word list, and the first letter is raised. The
 * result is then looked up in the translation context for titles. The counts and the notice go
 * through their own shared context.
 */
#include "lookup/TextosPesquisa.h"

#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QStringList>

namespace lirva::lookup {

namespace {

// Every lookup text here is translated in one context, so the dialogs share one set of
// translations.
QString tr(const char* texto)
{
    return QCoreApplication::translate("lirva::lookup::Pesquisa", texto);
}

// Words of the suite's column names that lost their accents.
const QHash<QString, QString>& palavrasAcentuadas()
{
    // The keys are lower case because nomeEmPalavras lowers each part before the lookup. A word
    // missing from the list stays as lowered.
    static const QHash<QString, QString> palavras{
        {QStringLiteral("almoxarifado"), QStringLiteral("almoxarifado")},
        {QStringLiteral("balanco"), QStringLiteral("balanço")},
        {QStringLiteral("cc"), QStringLiteral("c/c")},
        {QStringLiteral("codigo"), QStringLiteral("código")},
        {QStringLiteral("contabil"), QStringLiteral("contábil")},
        {QStringLiteral("credito"), QStringLiteral("crédito")},
        {QStringLiteral("debito"), QStringLiteral("débito")},
        {QStringLiteral("descricao"), QStringLiteral("descrição")},
        {QStringLiteral("devolucao"), QStringLiteral("devolução")},
        {QStringLiteral("emissao"), QStringLiteral("emissão")},
        {QStringLiteral("endereco"), QStringLiteral("endereço")},
        {QStringLiteral("especie"), QStringLiteral("espécie")},
        {QStringLiteral("familia"), QStringLiteral("família")},
        {QStringLiteral("historico"), QStringLiteral("histórico")},
        {QStringLiteral("inscricao"), QStringLiteral("inscrição")},
        {QStringLiteral("liquida"), QStringLiteral("líquida")},
        {QStringLiteral("liquido"), QStringLiteral("líquido")},
        {QStringLiteral("media"), QStringLiteral("média")},
        {QStringLiteral("medio"), QStringLiteral("médio")},
        {QStringLiteral("mes"), QStringLiteral("mês")},
        {QStringLiteral("movimentacao"), QStringLiteral("movimentação")},
        {QStringLiteral("municipio"), QStringLiteral("município")},
        {QStringLiteral("numero"), QStringLiteral("número")},
        {QStringLiteral("observacao"), QStringLiteral("observação")},
        {QStringLiteral("parametro"), QStringLiteral("parâmetro")},
        {QStringLiteral("periodo"), QStringLiteral("período")},
        {QStringLiteral("preco"), QStringLiteral("preço")},
        {QStringLiteral("prejuizos"), QStringLiteral("prejuízos")},
        {QStringLiteral("razao"), QStringLiteral("razão")},
        {QStringLiteral("referencia"), QStringLiteral("referência")},
        {QStringLiteral("saida"), QStringLiteral("saída")},
        {QStringLiteral("situacao"), QStringLiteral("situação")},
        {QStringLiteral("ultima"), QStringLiteral("última")},
        {QStringLiteral("ultimo"), QStringLiteral("último")},
        {QStringLiteral("usuario"), QStringLiteral("usuário")},
    };
    return palavras;
}

} // namespace

QString nomeEmPalavras(const QString& nome)
{
    QStringList palavras;
    // SkipEmptyParts drops doubled, leading and trailing underscores, so "_A__B_" gives "A b".
    for (const QString& parte : nome.split(u'_', Qt::SkipEmptyParts)) {
        const QString minuscula = parte.toLower();
        palavras << palavrasAcentuadas().value(minuscula, minuscula);
    }
    QString texto = palavras.join(u' ');
    // Only the first character is raised, so every later word stays in lower case.
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

QString tituloDaColuna(const QString& nome)
{
    // Any lower-case letter or blank marks a label the caller wrote, and that label is shown as
    // is: "Valor total" stays, while "VALOR_TOTAL" becomes words.
    bool rotulo = false;
    for (const QChar c : nome)
        rotulo = rotulo || c.isLower() || c == u' ';
    if (rotulo || nome.isEmpty())
        return nome;
    const QString titulo = nomeEmPalavras(nome);
    // A name made only of underscores gives no words and is shown unchanged.
    if (titulo.isEmpty())
        return nome;
    // The title is looked up as written, so a translator gives it in the
    // user's language ("Código empresa": "Company code").
    const QByteArray chave = titulo.toUtf8();
    return QCoreApplication::translate("lirva::lookup::Titulos", chave.constData());
}

QString textoContagem(int linhas)
{
    // The singular is used only for exactly one row; zero takes the plural, "0 registros".
    return linhas == 1 ? tr("1 registro") : tr("%1 registros").arg(linhas);
}

void avisaNenhumRegistro(QWidget* dialogo, QLineEdit* busca)
{
    ui::messageDlg(tr("Nenhum registro encontrado"), ui::MsgType::Information, ui::MsgButton::OK,
                   dialogo);
    // A null or hidden search box is skipped.
    if (busca && busca->isVisible()) {
        busca->setFocus(Qt::OtherFocusReason);
        busca->selectAll();
    }
}

} // namespace lirva::lookup
