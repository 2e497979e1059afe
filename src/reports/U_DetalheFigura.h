#pragma once
// F_DetalheFigura: the rows behind one printed figure of the income
// statement, opened from the preview (double-click on the figure, or Enter
// on it). One row per source row, the figure's total in a last row that
// stays last whatever the order; a header click sorts. The rows go to a
// workbook or a CSV file through the report windows' own exports. Esc closes
// the window and the preview is where it was.

#include "platform/db/Query.h"
#include "reports/DetalheFigura.h"

#include <QDialog>

#include <memory>

class QLabel;
class QTableView;
class QToolButton;
class TF_Print_Form5;

namespace lirva::reports {

class DetalheModelo;

class TF_DetalheFigura : public QDialog
{
    Q_OBJECT

public:
    // Runs the figure's detail statement; failures go to the caller.
    TF_DetalheFigura(const ChaveDetalhe& chave, const ExecucaoDetalhe& execucao,
                     QWidget* parent = nullptr);
    ~TF_DetalheFigura() override;

    db::Query& linhas() { return Q_Detalhe; }
    double total() const;

    // The exports of the rows (all columns, titled for a person): a
    // workbook, or ";"-separated UTF-8 lines.
    void exportaXlsx(const QString& caminho);
    void exportaCsv(const QString& caminho);
    // The CSV export without a window, for the batch mode.
    static void gravaCsv(db::Query& linhas, const QString& caminho, QWidget* dono);

    QLabel* L_Titulo = nullptr;
    QTableView* Grade = nullptr;
    QToolButton* B_Xlsx = nullptr;
    QToolButton* B_Csv = nullptr;
    QToolButton* B_Sair = nullptr;

private:
    void B_XlsxClick();
    void B_CsvClick();

    db::Query Q_Detalhe;
    DetalheModelo* m_modelo = nullptr;
    ChaveDetalhe m_chave;
};

} // namespace lirva::reports
