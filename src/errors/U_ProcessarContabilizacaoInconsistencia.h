#pragma once
// The inconsistencies of a failed accounting posting (form
// F_ProcessarContabilizacaoInconsistencia): the rows the server wrote into
// LIRVA_FIS.INCONSISTENCIA_CONTABILIZACAO, in a grid with a count in its
// footer, and as a printed list. Only the error dialog's posting branch
// creates it, shows it modally when there is a row, and releases it.

#include "framework/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/QueryTableModel.h"

#include <QString>
#include <QWidget>

class QEvent;
class QPaintEvent;
class QTableView;
class QToolButton;

namespace lirva::report {
class Label;
}

namespace lirva::errors {

// The grid's columns over Q_Inconsistencia: caption, field and width.
class InconsistenciaModel : public ui::QueryTableModel
{
    Q_OBJECT

public:
    struct Coluna
    {
        const char* nome; // the column's component name
        const char* campo;
        int largura; // pixels; 0: the rest of the grid
    };
    static const std::vector<Coluna>& colunas();

    explicit InconsistenciaModel(db::Query& query, QObject* parent = nullptr);

    // Dates as dates and a description's whole text in its tip; the rest
    // as every query grid reads it.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
};

// The footer under the grid: the row count under the company column.
class RodapeGrade : public QWidget
{
public:
    RodapeGrade(QTableView* grade, QWidget* parent);
    void setTexto(const QString& texto);
    const QString& texto() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_grade;
    QString m_texto;
};

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    // Opens Q_Inconsistencia (a failure stops the creation and leaves the
    // constructor), then runs the create step.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Published handlers.
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    void RelatorioBeforePrint(QObject* Sender);

    // Closes and opens Q_Inconsistencia, so the grid shows what the server
    // holds now.
    void reabreConsulta();

    const QString& empresaContabil() const { return sEmpresaContabil; }
    const QString& periodoContabil() const { return sPeriodoContabil; }

    // Components, in declaration order.
    InconsistenciaModel* DS_Inconsistencia = nullptr;
    db::Query Q_Inconsistencia;
    QAction* ToolButton1 = nullptr; // the divider after B_Sair
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Visualiza = nullptr;
    report::QueryPipeline Q_Relatorio;
    report::Report Relatorio;
    report::Label* pplbEmpresa = nullptr;
    report::Label* pplbPeriodo = nullptr;
    QTableView* cxGrid1 = nullptr;
    RodapeGrade* cxGrid1Rodape = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void montaRelatorio();
    void retranslateUi();

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    QString sUsuario; // the server's user, the author of the list's PDF
    bool m_criado = false;
};

// The window while the posting branch holds it; null otherwise.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

} // namespace lirva::errors
