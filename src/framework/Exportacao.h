#pragma once
// The exports: a query's rows to a workbook or to ";"-separated text, a
// report to PDF, and the opening of a saved workbook for the user. A service
// that windows hold and call; it knows no window beyond the optional parent
// of its messages and of its progress box.
//
// The file is written beside its place and takes the name only when
// complete: a failed or cancelled export (an export running for more than a
// second shows its progress and can be cancelled) leaves no file and keeps
// the one it would have replaced.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace lirva::db {
class Field;
class Query;
} // namespace lirva::db
namespace lirva::xlsx {
class Workbook;
}
namespace lirva::report {
class Report;
}

namespace lirva::framework {

class Exportacao
{
public:
    // `parent` carries the messages and the progress box (none: top level).
    explicit Exportacao(QWidget* parent = nullptr);
    ~Exportacao();
    Exportacao(const Exportacao&) = delete;
    Exportacao& operator=(const Exportacao&) = delete;

    // All fields to a workbook written by XLS(); an existing file is
    // replaced. Failures end with a message, nothing is raised.
    void exportar_excel2(lirva::db::Query& Q_Registro, const QString& caminho);
    // As exportar_excel2, only the fields whose names pFields lists between
    // commas (",Código,Descrição,").
    void exportar_excel_filtro_fields(lirva::db::Query& Q_Registro, const QString& pFields,
                                      const QString& caminho);
    // The first NumeroTotalColunas fields (all for 0), each text that reads
    // as a number or a date written as one, columns as wide as their texts;
    // asks before replacing a file. Failures go on to the caller.
    void exportar_excel(lirva::db::Query& Q_Registro, const QString& caminho,
                        int NumeroTotalColunas);
    // The columns of a JSON list [{"campo": field, "descricao": title}] from
    // the current row on, as ";"-terminated UTF-8 lines with CR LF.
    void exportar_csv_filtro_fields(lirva::db::Query& DataSet, const QString& caminho,
                                    const QString& pJsonArrayStr);
    // The report to a PDF file; asks before replacing a file.
    void exportar_pdf(lirva::report::Report& ppRelatorio, const QString& caminho);

    // A workbook written by the caller (which raises on failure), with the
    // ending of exportar_excel2: the offer to open it, or the error message.
    using EscritaPlanilha = std::function<void(const QString& caminho)>;
    void exportar_planilha(const EscritaPlanilha& escreve, const QString& caminho);

    // What opens a saved spreadsheet for the user: first the desktop's
    // application for the file, then the office suite. Each answers whether
    // it could start. Tests put their own in place of the real ones.
    struct AbridoresPlanilha
    {
        std::function<bool(const QString& fileName)> aplicativoPadrao;
        std::function<bool(const QString& fileName)> escritorio;
    };
    // Installs openers for the process and returns the previous ones.
    static AbridoresPlanilha setAbridoresPlanilha(AbridoresPlanilha abridores);

    // The spreadsheet writer, kept between the exports of this service.
    lirva::xlsx::Workbook& XLS();

private:
    void AbrirPlanilha(const QString& FileName);
    bool AbrirNoExcel(const QString& FileName);
    bool AbrirNoOpenOffice(const QString& FileName);
    void exportaPlanilhaXls(lirva::db::Query& Q_Registro, const QString& caminho,
                            const std::function<bool(const lirva::db::Field&)>& exporta);

    QWidget* m_parent;
    std::unique_ptr<lirva::xlsx::Workbook> m_xls;
};

} // namespace lirva::framework
