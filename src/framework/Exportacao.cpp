/*
 * Turns a query's rows into a workbook or a ";"-separated file and a report into a PDF, each with
 * a progress box, then tells the user the outcome. The filtered and unfiltered workbook exports
 * share exportaPlanilhaXls, whose writing runs inside exportar_planilha, so their failures end as
 * a message and a cancel ends silently. exportar_excel, the CSV and the PDF exports let failures
 * reach the caller. Spreadsheets are opened through a process-wide pair of openers, the desktop's
 * default application first and the office suite second, which setAbridoresPlanilha can replace.
 */
#include "framework/Exportacao.h"

#include "framework/ProgressoExportacao.h"
#include "platform/db/DateTimeParts.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/OutputFile.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/DeferredRelease.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/Workbook.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <limits>
#include <stdexcept>

namespace lirva::framework {

using lirva::db::Field;
using lirva::db::FieldType;
using lirva::db::Query;
using lirva::db::Variant;
using lirva::ui::MsgButton;
using lirva::ui::MsgType;

namespace {

// The export's messages, in the active language; they keep the context of
// the report window base, whose translations carry them.
QString texto(const char* s)
{
    return QCoreApplication::translate("TF_Print_Form5", s);
}

// xdg-open hands the file to the desktop's default application; starting
// it fails where it is missing, so the office suite is tried next.
bool abreNoAplicativoPadrao(const QString& fileName)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {fileName});
}

bool abreNoEscritorio(const QString& fileName)
{
    return QProcess::startDetached(QStringLiteral("libreoffice"),
                                   {QStringLiteral("--calc"), fileName});
}

// Built on first use with the real openers; setAbridoresPlanilha replaces this same object, so
// every Exportacao in the process sees the change.
Exportacao::AbridoresPlanilha& abridores()
{
    static Exportacao::AbridoresPlanilha a{abreNoAplicativoPadrao, abreNoEscritorio};
    return a;
}

// The title of a field's column: its display name, which is its name here.
const std::string& nomeExibicao(const Field& field)
{
    return field.fieldName();
}

// A value that holds a line break would split its record: the break becomes
// a blank, as the separators are dropped from the values.
std::string valorCsv(const std::string& valor)
{
    std::string out;
    out.reserve(valor.size());
    for (std::size_t i = 0; i < valor.size(); ++i) {
        const char c = valor[i];
        if (c == ';')
            continue;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < valor.size() && valor[i + 1] == '\n')
                ++i;
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}

// A member of a column entry, read as text; a missing one fails.
QString membroTexto(const QJsonObject& entrada, const char* nome)
{
    const QJsonValue v = entrada.value(QLatin1String(nome));
    if (v.isUndefined())
        throw std::runtime_error(std::string("The column list has an entry without \"") + nome +
                                 "\"");
    // A member that is present but of another type fails with its own message, so a number or null
    // given for "campo" is told apart from a forgotten one.
    if (!v.isString())
        throw std::runtime_error(std::string("The member \"") + nome +
                                 "\" of the column list is not a text");
    return v.toString();
}

// A file that exists is replaced only when the user agrees.
bool podeSobrescrever(const QString& caminho, QWidget* parent)
{
    // With no file at the path, nothing is asked.
    if (!QFile::exists(caminho))
        return true;
    return lirva::ui::messageDlg(texto("O Arquivo informado já existe. \r\n"
                                       "Deseja sobrescrever o arquivo existente?"),
                                 MsgType::Warning, MsgButton::Yes | MsgButton::No,
                                 parent) == MsgButton::Yes;
}

} // namespace

Exportacao::Exportacao(QWidget* parent) : m_parent(parent) {}

Exportacao::~Exportacao() = default;

// Swaps the whole pair at once; handing the returned pair back restores the previous openers.
Exportacao::AbridoresPlanilha Exportacao::setAbridoresPlanilha(AbridoresPlanilha novos)
{
    AbridoresPlanilha antigos = abridores();
    abridores() = std::move(novos);
    return antigos;
}

lirva::xlsx::Workbook& Exportacao::XLS()
{
    // Created on the first call and then reused, so later exports of this service write with the
    // same object.
    if (!m_xls)
        m_xls = std::make_unique<lirva::xlsx::Workbook>();
    return *m_xls;
}

void Exportacao::exportar_excel2(Query& Q_Registro, const QString& caminho)
{
    // Every field passes the filter.
    exportaPlanilhaXls(Q_Registro, caminho, [](const Field&) { return true; });
}

void Exportacao::exportar_excel_filtro_fields(Query& Q_Registro, const QString& pFields,
                                              const QString& caminho)
{
    // The name is looked up with a comma on each side, so pFields needs commas at both ends: in
    // ",Código,Nome," both fields match, while in "Código,Nome" neither does.
    exportaPlanilhaXls(Q_Registro, caminho, [&pFields](const Field& field) {
        return pFields.contains(QLatin1Char(',') + QString::fromStdString(nomeExibicao(field)) +
                                QLatin1Char(','));
    });
}

void Exportacao::exportaPlanilhaXls(Query& Q_Registro, const QString& caminho,
                                    const std::function<bool(const Field&)>& exporta)
{
    exportar_planilha(
        [&](const QString&) {
            // Runs inside exportar_planilha, so anything thrown here ends in that method's
            // handlers.
            lirva::xlsx::Workbook& xls = XLS();
            xls.clearWorksheet(0);
            xls.setFileName(caminho);
            xls.addWorksheet();
            xls.renameWorksheet(0, "Relatório");

            // The selected fields take consecutive columns from 0.
            std::vector<int> campos;
            std::vector<FieldType> tipos;
            // campos holds the query's field indexes and tipos their types, paired by position, so
            // column c writes field campos[c] with the conversion chosen by tipos[c].
            for (int i = 0; i < Q_Registro.fieldCount(); ++i)
                if (exporta(Q_Registro.field(i))) {
                    campos.push_back(i);
                    tipos.push_back(Q_Registro.field(i).dataType());
                }

            const std::unique_ptr<lirva::xlsx::WorkbookFile> arquivo = xls.save();
            // Rewinds the query: unlike the CSV export, the rows are taken from the first one,
            // whatever the current row was.
            Q_Registro.first();
            for (std::size_t c = 0; c < campos.size(); ++c)
                arquivo->writeString(0, 0, int(c), nomeExibicao(Q_Registro.field(campos[c])));

            // Row 0 holds the titles, so data rows start at 1, and linha also serves as the count
            // of rows done that is given to the progress box.
            ProgressoExportacao progresso(m_parent, Q_Registro.recordCount());
            int linha = 1;
            static const std::string vazio;
            while (!Q_Registro.eof()) {
                for (std::size_t c = 0; c < campos.size(); ++c) {
                    const int col = int(c);
                    const Variant& v = Q_Registro.currentValue(campos[c]);
                    switch (tipos[c]) {
                    case FieldType::Float:
                        arquivo->writeNumber(0, linha, col, v.toDouble());
                        break;
                    case FieldType::Integer:
                        // The platform's 32-bit integers are integer cells;
                        // larger ones are written as their text.
                        if (v.isEmptyOrNull())
                            arquivo->writeNumber(0, linha, col, 0);
                        else if (v.isIntegral() &&
                                 v.intValue() >= std::numeric_limits<int32_t>::min() &&
                                 v.intValue() <= std::numeric_limits<int32_t>::max())
                            arquivo->writeNumber(0, linha, col, double(v.intValue()));
                        else
                            arquivo->writeString(0, linha, col,
                                                 Q_Registro.field(campos[c]).displayText());
                        break;
                    case FieldType::DateTime:
                        // A null date is the zero date-time.
                        arquivo->writeDateTime(0, linha, col, v.toDouble());
                        break;
                    default:
                        // Text held by a String field is written as it is; any other type goes
                        // through the field's display text, and an empty or null value becomes an
                        // empty text.
                        if (v.isText() && tipos[c] == FieldType::String)
                            arquivo->writeString(0, linha, col, v.text());
                        else
                            arquivo->writeString(0, linha, col,
                                                 v.isEmptyOrNull()
                                                     ? vazio
                                                     : Q_Registro.field(campos[c]).displayText());
                        break;
                    }
                }
                progresso.passo(linha);
                ++linha;
                Q_Registro.next();
            }
            // The writer is committed only when the loop ends, so a throw from the loop skips
            // this.
            arquivo->commit();
        },
        caminho);
}

void Exportacao::exportar_planilha(const EscritaPlanilha& escreve, const QString& caminho)
{
    try {
        // Only a writer that returns normally leads to the question; answering Yes opens the file
        // through the openers.
        escreve(caminho);
        if (lirva::ui::messageBox(texto("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                                  texto(".:: Processo Concluído ::."), MsgType::Confirmation,
                                  MsgButton::Yes | MsgButton::No, m_parent) == MsgButton::Yes)
            AbrirPlanilha(caminho);
    } catch (const ExportacaoCancelada&) {
        // The user stopped it: no file, nothing more to say.
    } catch (...) {
        // Any other exception, whatever its kind, is not rethrown; the user sees only this fixed
        // message.
        lirva::ui::messageDlg(texto("Erro ao Gerar Arquivo! Por favor verifique se esta instalado "
                                    "o programa: Office ou OpenOffice."),
                              MsgType::Information, MsgButton::OK, m_parent);
    }
}

void Exportacao::exportar_excel(Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    // Declining the replacement returns silently, before the column count is checked.
    if (!podeSobrescrever(caminho, m_parent))
        return;
    // 0 stands for all fields; for a query of 5 fields, a count of 7 throws "The query has 5
    // fields, not 7", and so does any count below 0.
    if (NumeroTotalColunas == 0)
        NumeroTotalColunas = Q_Registro.fieldCount();
    if (NumeroTotalColunas < 0 || NumeroTotalColunas > Q_Registro.fieldCount())
        throw std::runtime_error("The query has " + std::to_string(Q_Registro.fieldCount()) +
                                 " fields, not " + std::to_string(NumeroTotalColunas));

    lirva::xlsx::WorkbookFile arquivo(caminho);
    const int planilha = arquivo.addWorksheet();
    // Widths in characters, from the sheet's default.
    std::vector<double> larguras(std::size_t(NumeroTotalColunas), 8.43);
    {
        // The cursor and the progress box live only for this block, so both are gone before the
        // widths are set and the file is committed.
        lirva::ui::WaitCursor cursor;
        ProgressoExportacao progresso(m_parent, Q_Registro.recordCount());
        Q_Registro.first();
        int j = 1;
        while (!Q_Registro.eof()) {
            // The title row comes with the first data row (a query without
            // rows gives a sheet without cells); rows go in order.
            for (int i = 0; i < NumeroTotalColunas && j == 1; ++i) {
                const Field& campo = Q_Registro.field(i);
                double& largura = larguras[std::size_t(i)];
                const QString titulo = QString::fromStdString(nomeExibicao(campo));
                if (largura < titulo.size())
                    largura = titulo.size() + 3;
                arquivo.writeString(planilha, 0, i, nomeExibicao(campo));
            }
            for (int i = 0; i < NumeroTotalColunas; ++i) {
                const Field& campo = Q_Registro.field(i);
                double& largura = larguras[std::size_t(i)];
                const std::string valor = campo.asString();
                const double tamanho = QString::fromStdString(valor).size();
                // Null values never widen a column; others widen it to their length plus 10 when
                // longer, so a 13-character text in a 12-wide column makes 23, and one of 12
                // characters changes nothing.
                if (!campo.isNull() && largura < tamanho)
                    largura = tamanho + 10;
                // The checks run in this order, so a text that reads both as a number and as a
                // date becomes a number.
                if (lirva::db::parseFloat(valor))
                    arquivo.writeNumber(planilha, j, i, campo.asFloat());
                else if (auto data = lirva::db::parseShortDateTime(valor))
                    arquivo.writeDateTime(planilha, j, i, *data);
                else
                    arquivo.writeString(planilha, j, i, valor);
            }
            progresso.passo(j);
            ++j;
            Q_Registro.next();
        }
    }
    // The widths are known only after every row, so they are set once, after the loop.
    for (int i = 0; i < NumeroTotalColunas; ++i)
        arquivo.setColumnWidth(planilha, i, i, larguras[std::size_t(i)]);
    // The success message follows only a commit that returned.
    arquivo.commit();
    lirva::ui::messageDlg(texto("Relatório exportado com sucesso"), MsgType::Information,
                          MsgButton::OK, m_parent);
}

void Exportacao::exportar_csv_filtro_fields(Query& DataSet, const QString& caminho,
                                            const QString& pJsonArrayStr)
{
    QJsonParseError erroJson{};
    // Parse errors and a non-array document are thrown before the try below, so they reach the
    // caller without the "Erro ao Gerar Arquivo!" prefix.
    const QJsonDocument documento = QJsonDocument::fromJson(pJsonArrayStr.toUtf8(), &erroJson);
    if (erroJson.error != QJsonParseError::NoError)
        throw std::runtime_error("The column list is no JSON: " +
                                 erroJson.errorString().toStdString());
    if (!documento.isArray())
        throw std::runtime_error("The column list is not a JSON array");
    const QJsonArray lista = documento.array();

    try {
        // The columns: the entries whose "campo" is exactly a field's name.
        std::vector<int> campos;
        QByteArray conteudo("\xEF\xBB\xBF");
        for (const QJsonValue& elemento : lista) {
            // An element that is no object reads as an empty one and fails in membroTexto for its
            // missing "campo". An entry whose campo names no field is dropped with its title, and
            // when two fields share the name only the first is used.
            const QJsonObject entrada = elemento.toObject();
            const std::string campo = membroTexto(entrada, "campo").toStdString();
            const QString descricao = membroTexto(entrada, "descricao");
            for (int i = 0; i < DataSet.fieldCount(); ++i)
                if (DataSet.field(i).fieldName() == campo) {
                    campos.push_back(i);
                    conteudo += descricao.toUtf8();
                    // Each title, like each value later, is followed by ';', so every line ends
                    // with one before its CR LF.
                    conteudo += ';';
                    break;
                }
        }
        conteudo += "\r\n";

        // The file takes its name only when complete; the lines go to it in
        // blocks, so memory stays flat whatever the row count.
        lirva::db::OutputFile arquivo(QFile::encodeName(caminho).toStdString());
        auto descarrega = [&] {
            arquivo.write(conteudo.constData(), std::size_t(conteudo.size()));
            conteudo.clear();
        };
        ProgressoExportacao progresso(m_parent, DataSet.recordCount());
        int feitos = 0;
        // There is no rewind here: the lines start at the query's current row.
        while (!DataSet.eof()) {
            for (const int i : campos) {
                conteudo += valorCsv(DataSet.field(i).asString());
                conteudo += ';';
            }
            conteudo += "\r\n";
            // The buffer goes to the file once it reaches 64 KiB, and once more after the loop for
            // the rest.
            if (conteudo.size() >= 64 * 1024)
                descarrega();
            progresso.passo(++feitos);
            DataSet.next();
        }
        descarrega();
        arquivo.commit();
    } catch (const ExportacaoCancelada&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Erro ao Gerar Arquivo!\r") + e.what());
    }
}

void Exportacao::exportar_pdf(lirva::report::Report& ppRelatorio, const QString& caminho)
{
    if (!podeSobrescrever(caminho, m_parent))
        return;
    // Only the page hook below is restored afterwards; the device, the file name and the print
    // dialog setting stay as set here.
    ppRelatorio.setDeviceType(QStringLiteral("PDFFile"));
    ppRelatorio.setTextFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    {
        // Pages are the steps of a report; a cancelled one leaves no file.
        ProgressoExportacao progresso(m_parent, 0);
        auto anterior = ppRelatorio.pageGenerated;
        // Chains onto any hook already set, which still runs first for each page.
        ppRelatorio.pageGenerated = [&](int pagina) {
            if (anterior)
                anterior(pagina);
            progresso.atualiza(pagina);
        };
        // Restores the earlier hook when the block ends, also when print throws. Declared after
        // progresso, it is destroyed first, so the hook that uses progresso is gone before
        // progresso is.
        struct Restaura
        {
            lirva::report::Report& r;
            std::function<void(int)> f;
            ~Restaura() { r.pageGenerated = std::move(f); }
        } restaura{ppRelatorio, anterior};
        ppRelatorio.print();
    }
    // Reached only when print returns normally.
    lirva::ui::messageDlg(texto("Relatório exportado com sucesso"), MsgType::Information,
                          MsgButton::OK, m_parent);
}

void Exportacao::AbrirPlanilha(const QString& FileName)
{
    // The office suite is tried only when the default application did not start.
    if (AbrirNoExcel(FileName) || AbrirNoOpenOffice(FileName))
        return;
    lirva::ui::messageBox(texto("Não foi possível abrir a planilha: nem o aplicativo padrão da "
                                "área de trabalho nem o LibreOffice puderam ser iniciados."),
                          texto(".:: Advertência ::."), MsgType::Warning, MsgButton::OK, m_parent);
}

// The desktop's own application for the file.
bool Exportacao::AbrirNoExcel(const QString& FileName)
{
    // An empty opener counts as a failure to start.
    const auto& abre = abridores().aplicativoPadrao;
    return abre && abre(FileName);
}

// The office suite's spreadsheet, where one is installed.
bool Exportacao::AbrirNoOpenOffice(const QString& FileName)
{
    const auto& abre = abridores().escritorio;
    return abre && abre(FileName);
}

} // namespace lirva::framework
